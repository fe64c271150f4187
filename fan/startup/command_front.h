// The command line's front, the same for every program: what it answers
// before the fan starts (a usage, the version, an unknown option), and the
// word it says when the fan starts on a text that gives no colour.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "platform/opening.h"

namespace brizel::startup {

// What a text told to the user is (platform/opening.h).
using Told = platform::Told;

// How a program tells the user a text (which ends in a newline).
using Say = std::function<void(const std::string& text, Told what)>;

// The exit status when `request` is answered without the fan (help,
// version, an unknown option), told through `say` in `language` with `settings_where`,
// the line that says where the settings file is; nothing when the fan runs.
std::optional<int> Answer_Request(const app::Command_Request& request,
                                  const std::string& settings_where, const Say& say,
                                  platform::Language language = platform::Language::kEnglish);

// When the fan runs on `command_line`: the one line of the colour rule, told
// as a warning, where the text gives no colour 0..3.
void Warn_Of_Colour(const std::string& command_line, const Say& say,
                    platform::Language language = platform::Language::kEnglish);

}  // namespace brizel::startup
