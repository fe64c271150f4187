#include "bench/proc_stat.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace brizel::bench {

namespace {

// The CPU time of every thread of the process, to the nanosecond, from the
// scheduler's own account (the first field of each thread's schedstat);
// -1 where the kernel keeps none.
double ThreadsMilliseconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return -1;
  unsigned long long ns = 0;
  bool any = false;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
    unsigned long long run = 0;
    if (in >> run) {
      ns += run;
      any = true;
    }
  }
  closedir(dir);
  return any ? static_cast<double>(ns) / 1e6 : -1;
}

}  // namespace

double CpuMilliseconds(pid_t pid) {
  const double threads = ThreadsMilliseconds(pid);
  if (threads >= 0) return threads;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name in parentheses may hold spaces: count fields after it.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // Fields 3.. of stat; utime and stime are the 14th and 15th.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) utime = std::stoull(field);
    if (number == 15) stime = std::stoull(field);
  }
  const long hz = sysconf(_SC_CLK_TCK);
  return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(hz > 0 ? hz : 100);
}

}  // namespace brizel::bench
