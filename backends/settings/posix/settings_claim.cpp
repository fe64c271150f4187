#include "backends/settings/posix/settings_claim.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brizel::backends::settings::posix {
namespace {

// The file's real path: its links resolved, or its folder's where the file
// is not there yet.
std::string RealPath(const std::string& file) {
  if (char* real = realpath(file.c_str(), nullptr)) {
    std::string path = real;
    std::free(real);
    return path;
  }
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos || slash == 0) return file;
  if (char* real = realpath(file.substr(0, slash).c_str(), nullptr)) {
    std::string path = std::string(real) + file.substr(slash);
    std::free(real);
    return path;
  }
  return file;
}

}  // namespace

// An abstract Unix socket (Linux): the kernel frees its name when the last
// descriptor closes, so a killed program leaves no claim and no file behind.
std::string ClaimName(const std::string& file) {
  const std::string name = "brizel-settings:" + RealPath(file);
  if (name.size() < sizeof(sockaddr_un{}.sun_path) - 1) return name;
  // Too long for a socket's name: the path's FNV-1a hash stands for it.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  char text[40];
  std::snprintf(text, sizeof text, "brizel-settings#%016llx", static_cast<unsigned long long>(hash));
  return text;
}

SettingsClaim::~SettingsClaim() {
  if (socket_ >= 0) close(socket_);
}

bool SettingsClaim::Claim(const std::string& file) {
  const std::string name = ClaimName(file);
  if (socket_ >= 0 && name == held_) return true;
  // Non-blocking: a second start never waits on a holder that does not accept.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return true;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A leading NUL puts the name in the abstract namespace.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    const bool taken = errno == EADDRINUSE;
    // The holder hears of the second start by the connection alone.
    if (taken) connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
    close(fd);
    return !taken;
  }
  listen(fd, 4);
  if (socket_ >= 0) close(socket_);
  socket_ = fd;
  held_ = name;
  return true;
}

}  // namespace brizel::backends::settings::posix
