// Loaded into the program under test only (LD_PRELOAD), never built into it:
// a disk that is full for the settings file's new copies (".brizel.ini.*"),
// so a save fails as on a full disk while everything else writes as ever.
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <unistd.h>

#include <cstring>

namespace {

// Whether `fd` is open on a new copy of the settings file.
bool IsSettingsCopy(int fd) {
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, target, sizeof target - 1);
  if (length <= 0) return false;
  target[length] = '\0';
  return std::strstr(target, "/.brizel.ini.") != nullptr;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  static const auto next = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
  if (IsSettingsCopy(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return next(fd, data, size);
}
