// brizel.exe: the fan on the Win32 platform layer.
#include "backends/win32/windows_api.h"

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "startup/command_front.h"
#include "startup/run.h"
#include "platform/environment.h"
#include "backends/ini/settings_places.h"
#include "backends/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  brizel::platform::win32::Win32Platform platform(instance);
  // A message box speaks Japanese, as the menus do; a console, the user's language.
  const brizel::platform::Language shown_language = brizel::platform::Language::kJapanese;
  const std::string settings_where = brizel::ini::SettingsUsageText(
      brizel::platform::FileBesideExe(platform, ".ini"), "%APPDATA%\\Brizel\\", false, shown_language);
  const brizel::app::Command_Request request =
      brizel::app::Read_Request(brizel::app::Split_Words(platform.CommandLine()));
  // What has no console goes into a message box; the colour's word is
  // heard only where the program was started with somewhere to write it.
  const brizel::startup::Say say = [&platform](const std::string& text, brizel::startup::Told what) {
    if (what == brizel::startup::Told::kWarning) {
      std::fputs(text.c_str(), stderr);
      return;
    }
    std::string shown = text;
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    platform.ShowMessage(shown);
  };
  if (const auto status = brizel::startup::Answer_Request(request, settings_where, say, shown_language)) {
    return *status;
  }
  brizel::startup::Warn_Of_Colour(platform.CommandLine(), say, platform.language());
  return brizel::startup::RunBrizel(platform);
}
