// What the command line asks of the program before any window opens.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/texts.h"

namespace brizel::app {

enum class Command_Kind { kRun, kHelp, kVersion, kUnknownOption };

struct Command_Request {
  Command_Kind kind = Command_Kind::kRun;
  std::string option;  // kUnknownOption: the option as it was given
};

// How many values the toolkit's own option `argument` takes (0 or more), or
// -1 when it is none of the toolkit's; the toolkit takes those out itself.
using Toolkit_Option = std::function<int(const std::string& argument)>;

// The request of the arguments (without the program's name), wherever an
// option stands: the first "--help"/"-h" or "--version" is answered; else an
// argument that begins with '-' and is no number ("-1" is one), no
// "--scale N" / "--scale=N" and none of the toolkit's is an unknown option;
// else the fan runs, and the other arguments are the colour of the run.
Command_Request Read_Request(const std::vector<std::string>& arguments,
                             const Toolkit_Option& toolkit_option = {});

// The words of an argument text, split at spaces and tabs.
std::vector<std::string> Split_Words(std::string_view text);

// "brizel 2.2.1".
std::string Version_Text();

// The usage (in `language`): how to call the program, the colours by number and name, and
// `settings_where`, a line saying where the settings file is. Ends in a newline.
std::string Usage_Text(std::string_view settings_where,
                       platform::Language language = platform::Language::kEnglish);

// An unknown option named in one line, then the usage.
std::string Unknown_Option_Text(std::string_view option, std::string_view settings_where,
                                platform::Language language = platform::Language::kEnglish);

// The exit status of a run ended by an unknown option.
inline constexpr int kUsageStatus = 2;

// One line (no newline) telling the user that the text gives no colour
// 0..3 and the run takes colour 0; empty when it gives one, or is empty.
std::string Color_Warning(std::string_view command_line,
                          platform::Language language = platform::Language::kEnglish);

}  // namespace brizel::app
