// The entry that starts the fan with a desktop session on Linux desktops
// (the XDG autostart folder): where it lies and what it says.
#pragma once

#include <string>

namespace brizel::backends::common {

// $XDG_CONFIG_HOME/autostart (an absolute XDG_CONFIG_HOME only), else
// $HOME/.config/autostart; empty when neither is set.
std::string AutostartFolder(const char* xdg_config_home, const char* home);

// The Exec value that runs `program` (an absolute path) with no arguments:
// quoted, its '"', '`', '$' and '\' escaped inside the quotes, '%' doubled,
// and then written as a desktop entry's string (each '\' doubled again).
// Empty when no entry can hold it: not absolute, or a control character.
std::string DesktopExec(const std::string& program);

// The whole entry that starts `program`; empty where DesktopExec is.
std::string AutostartEntry(const std::string& program);

}  // namespace brizel::backends::common
