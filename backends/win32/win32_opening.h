// How brizel.exe opens (platform/opening.h): the platform made first, as a
// message box needs it; help, the version and an unknown option in a message
// box in Japanese, as the menus speak; a warning on standard error in the
// user's language, heard only where the program was started with somewhere
// to write it; then the platform told the scale and the command line.
#pragma once

#include <string>

#include "backends/win32/win32_platform.h"
#include "platform/opening.h"

namespace brizel::backends::win32 {

// The whole command line less the program's name, as WinMain's own argument
// text has it.
std::string ArgumentText();

class Win32Opening final : public platform::Opening {
 public:
  explicit Win32Opening(Win32Platform& platform) : platform_(platform) {}

  platform::Language LanguageOf(platform::Told what) const override;
  void Tell(const std::string& text, platform::Told what) override;
  std::string SettingsWhere(platform::Language language) override;
  bool Connect(std::vector<std::string>&) override { return true; }
  platform::ScaleSources Scales() const override;
  platform::Platform* Open(const platform::RunChoice& choice) override;

 private:
  Win32Platform& platform_;
};

}  // namespace brizel::backends::win32
