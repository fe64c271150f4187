// The whole program on a given backend: the command line's front, the
// scale, then the fan's start-up and the event loop. The top floor: each
// program's main() makes its backend's Opening and calls this, and nothing
// else of the fan.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/opening.h"

namespace brizel::startup {

// The exit status of a start on a settings file that another fan holds.
inline constexpr int kAlreadyRunningStatus = 1;
// The exit status when the window system cannot be used.
inline constexpr int kNoDisplayStatus = 1;

// A program's command line as its system hands it over: the arguments after
// the program's name, or (Windows) one text, which is split into words at
// spaces and tabs and, without a scale option, stays the fan's command line
// as it was.
struct Raw_Command_Line {
  std::vector<std::string> words;
  std::optional<std::string> text;
};
Raw_Command_Line Of_Arguments(std::vector<std::string> arguments);
Raw_Command_Line Of_Text(std::string text);

// What the front makes of a command line: an exit status when the program
// ends before the fan (an answer, a refusal, no display), else the platform
// opened at the run's choice, the warnings told.
struct Front_Result {
  std::optional<int> status;
  platform::Platform* platform = nullptr;
};
Front_Result Open_Front(platform::Opening& opening, const Raw_Command_Line& command_line);

// The front, then the start-up and the platform's event loop; returns the
// program's exit status.
int RunBrizel(platform::Opening& opening, const Raw_Command_Line& command_line);

}  // namespace brizel::startup
