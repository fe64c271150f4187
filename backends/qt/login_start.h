// The fan's start with the desktop session on Linux: its entry in the XDG
// autostart folder, $XDG_CONFIG_HOME/autostart/<app id>.desktop, which
// starts this very copy of the program.
#pragma once

#include <string>

namespace brizel::backends::qt {

// Where the entry lies; empty when there is no configuration folder.
std::string AutostartEntryPath();

bool AutostartEntryExists();

// Writes the entry for `program` (replacing it in one step) or removes it.
// False, with the reason in `why`, when it could not be.
bool SetAutostartEntry(bool start, const std::string& program, std::string* why);

}  // namespace brizel::backends::qt
