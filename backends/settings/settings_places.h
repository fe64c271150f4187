// Which settings file a program reads and which it saves, on every system.
//
// The file beside the program is the settings file while it can be replaced
// there. Where it cannot (its folder or the file itself cannot be written:
// Program Files, /usr/games, a read-only stick), saves go to the per-user
// file of the same name, and reads come from the file beside the program
// until the per-user file exists, so the first save carries its settings
// over. An installed copy, and a program whose own path is unknown, keep to
// the per-user file alone. Where no per-user file can be had, the file beside
// the program stays the one saved, and a failed save names both.
#pragma once

#include <string>

#include "backends/settings/settings_disk.h"
#include "app/texts.h"

namespace brizel::backends::settings {

struct SettingsFiles {
  std::string read;   // the file that reads come from; empty: none
  std::string write;  // the file that saves replace; empty: none
  // The folder that a save makes first, when `write` is the per-user file.
  std::string per_user_folder;
  // Why no per-user file can be had, when there is none.
  std::string why_no_per_user;
};

// `beside`: the settings file beside the program; empty when the program's
// own path is unknown. `name`: the settings file's name ("brizel.ini").
SettingsFiles ChooseSettingsFiles(SettingsDisk& disk, const std::string& beside,
                                  const std::string& name);

// The usage's lines on the settings file, the same on every system:
// `beside` the file beside the program, `per_user` the per-user file or
// folder as its user knows it; `per_user_only` for an installed copy and a
// program whose own path is unknown; in `language`.
std::string SettingsUsageText(const std::string& beside, const std::string& per_user,
                              bool per_user_only, platform::Language language);

}  // namespace brizel::backends::settings
