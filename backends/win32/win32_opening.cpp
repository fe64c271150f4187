/*
 * Gives the start-up what it needs from Windows: the argument text, a way to tell the user things,
 * and the sources of the scale. Tell and LanguageOf must split on the same test, as a text's
 * language depends on where it is shown. Open makes nothing: it gives the choice to the platform
 * and returns it.
 */
#include "backends/win32/win32_opening.h"

#include <cstdio>

#include "backends/settings/settings_places.h"
#include "backends/win32/utf16.h"
#include "backends/win32/win32_fonts.h"
#include "backends/win32/win32_settings_file.h"
#include "platform/environment.h"

namespace brizel::backends::win32 {

// Skips the program's name, quoted or not, and the blanks after it: "C:\a b\brizel.exe" --scale 2
// gives --scale 2.
std::string ArgumentText() {
  const wchar_t* text = GetCommandLineW();
  if (*text == L'"') {
    ++text;
    while (*text && *text != L'"') ++text;
    if (*text == L'"') ++text;
  } else {
    while (*text && *text != L' ' && *text != L'\t') ++text;
  }
  while (*text == L' ' || *text == L'\t') ++text;
  return Narrow(std::wstring(text));
}

platform::Language Win32Opening::LanguageOf(platform::Told what) const {
  return what == platform::Told::kWarning ? platform_.language() : platform::Language::kJapanese;
}

void Win32Opening::Tell(const std::string& text, platform::Told what) {
  if (what == platform::Told::kWarning) {
    std::fputs(text.c_str(), stderr);
    return;
  }
  std::string shown = text;
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  platform_.ShowMessage(shown);
}

std::string Win32Opening::SettingsWhere(platform::Language language) {
  return backends::settings::SettingsUsageText(platform_.FileBesideExe(".ini"), PerUserPlaceText(), false,
                                language);
}

platform::ScaleSources Win32Opening::Scales() const {
  platform::ScaleSources sources;
  wchar_t own[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"BRIZEL_SCALE", own, 16);
  // Zero means unset or empty; 16 or more means the value did not fit, so it is ignored and not
  // cut short.
  if (length > 0 && length < 16) sources.own_variable = Narrow(std::wstring(own, length));
  sources.dpi = SystemDpi();
  return sources;
}

platform::Platform* Win32Opening::Open(const platform::RunChoice& choice) {
  platform_.TakeChoice(choice);
  return &platform_;
}

}  // namespace brizel::backends::win32
