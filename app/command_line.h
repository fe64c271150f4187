// What the command line asks of the program before any window opens.
#pragma once

#include <string>
#include <string_view>

namespace brizel::app {

enum class Command_Request { kRun, kHelp, kVersion };

// "--help" or "-h" asks for the usage, "--version" for the version (blanks
// around them aside); every other text is the colour of the run.
Command_Request Read_Request(std::string_view command_line);

// "brizel 2.2.1".
std::string Version_Text();

// The usage: how to call the program, the colours by number and name, and
// `settings_where`, a line saying where the settings file is. Ends in a newline.
std::string Usage_Text(std::string_view settings_where);

// One line (no newline) telling the user that the text gives no colour
// 0..3 and the run takes colour 0; empty when it gives one, or is empty.
std::string Color_Warning(std::string_view command_line);

}  // namespace brizel::app
