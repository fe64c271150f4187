// The ceiling for a tick rate on this machine: a 1 ms timerfd armed afresh
// after each wake-up, with no work at all in between, as the spin timer is
// re-armed at the end of each tick. Whatever the kernel adds to each wait
// (wake-up latency, scheduling) shows as the mean period's excess over 1 ms.
//
//   timer_floor [--seconds 3]     prints rate_per_s=... and mean_period_ms=...
#include <poll.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  double seconds = 3;
  if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) seconds = std::atof(argv[2]);
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);  // as the program sets it
  const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (fd < 0) return 1;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  long wakes = 0;
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    itimerspec arm{};
    arm.it_value.tv_nsec = 1000000;
    timerfd_settime(fd, 0, &arm, nullptr);
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, -1);
    std::uint64_t expirations = 0;
    if (read(fd, &expirations, sizeof expirations) != sizeof expirations) return 1;
    ++wakes;
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("rate_per_s=%.1f\nmean_period_ms=%.4f\n", wakes / elapsed, 1000 * elapsed / wakes);
  close(fd);
  return 0;
}
