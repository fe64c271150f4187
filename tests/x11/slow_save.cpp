// Loaded into the program under test only (LD_PRELOAD), never built into it:
// stretches each step of a save that waits for the disk, so that kills sent
// at spread moments land before, inside and after a save. BRIZEL_SLOW_SAVE_MS
// gives the pause before each fsync and each rename or renameat (default 10).
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

namespace {

void Pause() {
  const char* text = std::getenv("BRIZEL_SLOW_SAVE_MS");
  const long ms = text != nullptr ? std::atol(text) : 10;
  timespec pause{ms / 1000, (ms % 1000) * 1000000};
  nanosleep(&pause, nullptr);
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto next = Next<int (*)(int)>("fsync");
  Pause();
  return next(fd);
}

extern "C" int rename(const char* from, const char* to) {
  static const auto next = Next<int (*)(const char*, const char*)>("rename");
  Pause();
  return next(from, to);
}

extern "C" int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
  Pause();
  return next(from_dir, from, to_dir, to);
}
