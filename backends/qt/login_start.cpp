/*
 * The entry's path is worked out afresh from the environment on each call, so asking, writing and
 * removing all mean the same file. A new entry is completed under a temporary name and then
 * renamed over the old one, so a reader finds either the old text or the new.
 */
#include "backends/qt/login_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "backends/common/autostart_entry.h"
#include "platform/identity.h"

namespace brizel::backends::qt {
namespace {

// Every folder of `path` that is missing, made as mkdir -p would.
bool MakeFolders(const std::string& path) {
  // Starts at 1 so that a leading slash yields no empty name: "/a/b" makes "/a" at 2 and "/a/b" at
  // 4.
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string folder = path.substr(0, at);
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  // write may take only part of the text, so the loop goes on from what is done; an interrupted
  // call is repeated.
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string AutostartEntryPath() {
  const std::string folder = backends::common::AutostartFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  return folder.empty() ? folder : folder + "/" + platform::kAppId + ".desktop";
}

bool AutostartEntryExists() {
  const std::string path = AutostartEntryPath();
  struct stat info {};
  // stat follows links, so a link to a regular file counts as an entry and a folder of that name
  // does not.
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool SetAutostartEntry(bool start, const std::string& program, std::string* why) {
  const std::string path = AutostartEntryPath();
  if (path.empty()) {
    *why = "there is no folder for it (neither XDG_CONFIG_HOME nor HOME)";
    return false;
  }
  if (!start) {
    // An entry that is already absent counts as removed.
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    *why = std::strerror(errno);
    return false;
  }
  const std::string entry = backends::common::AutostartEntry(program);
  if (entry.empty()) {
    *why = "the program's path cannot be written in an entry";
    return false;
  }
  const std::string folder = path.substr(0, path.rfind('/'));
  // In the entry's own folder, since rename cannot cross file systems. mkstemp replaces the six
  // X's in this string, which then names the real file.
  std::string temporary = folder + "/." + platform::kAppId + ".XXXXXX";
  int fd = -1;
  if (!MakeFolders(folder) || (fd = mkstemp(temporary.data())) < 0) {
    *why = std::strerror(errno);
    return false;
  }
  // Readable by the desktop as any other entry (mkstemp makes it the owner's alone).
  const bool ok = fchmod(fd, 0644) == 0 && WriteAll(fd, entry) && fsync(fd) == 0;
  // Kept before close, which may overwrite errno.
  const int error = errno;
  close(fd);
  if (ok && rename(temporary.c_str(), path.c_str()) == 0) return true;
  *why = std::strerror(ok ? errno : error);
  unlink(temporary.c_str());
  return false;
}

}  // namespace brizel::backends::qt
