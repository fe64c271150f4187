// One program per settings file: a claim on the file, held until the process
// ends, however it ends (a kill included), with nothing left behind.
#pragma once

#include <string>

namespace brizel::backends::settings::posix {

class SettingsClaim {
 public:
  SettingsClaim() = default;
  ~SettingsClaim();
  SettingsClaim(const SettingsClaim&) = delete;
  SettingsClaim& operator=(const SettingsClaim&) = delete;

  // Claims `file` (by its real path: a link and its target are one file).
  // True when it is this process's now, or was already; false when another
  // process holds it, which is then woken by a connection to its claim
  // (its windows come forward). Where no claim can be made at all, true: the
  // program runs as it would without one. One file at a time: a claim on
  // another lets the earlier one go.
  bool Claim(const std::string& file);
  // The claim, a listening socket: a connection to it is a second start on
  // the same file. -1 while nothing is claimed.
  int socket() const { return socket_; }

 private:
  int socket_ = -1;
  std::string held_;
};

// The name of the claim on `file`, as it is held (for the tests).
std::string ClaimName(const std::string& file);

}  // namespace brizel::backends::settings::posix
