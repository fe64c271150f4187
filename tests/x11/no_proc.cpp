// Loaded into the program under test only (LD_PRELOAD), never built into it:
// a system without /proc, as far as the program's own path goes: reading the
// link /proc/self/exe fails, so the program cannot tell where it lies.
#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <cstring>

extern "C" ssize_t readlink(const char* path, char* buffer, size_t size) {
  static const auto next =
      reinterpret_cast<ssize_t (*)(const char*, char*, size_t)>(dlsym(RTLD_NEXT, "readlink"));
  if (std::strcmp(path, "/proc/self/exe") == 0) {
    errno = ENOENT;
    return -1;
  }
  return next(path, buffer, size);
}
