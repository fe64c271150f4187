// What the person at the desk is told on Windows: each notice in a message
// box (Japanese) while the program is not being ended from outside (the end
// of the Windows session: nothing may hold it up), and as a line on standard
// error in the user's language (Japanese where Windows speaks Japanese, else
// English), for a start from a console. Also both sides of a second start on
// one settings file: the second asks the first to bring its windows forward.
#pragma once

#include "backends/win32/windows_api.h"

#include <string>

#include "app/texts.h"
#include "platform/platform.h"

namespace brizel::backends::win32 {

class Win32Notices final : public platform::SessionListener {
 public:
  Win32Notices();

  platform::Language language() const { return language_; }
  // `claim` names the settings claim this program holds (or tried to): a
  // second start on it finds the first by it.
  void Tell(const app::Notice& notice, const std::wstring& claim);

  // The fan's own listener, behind this one: an end it hears came from outside.
  platform::SessionListener* Wrap(platform::SessionListener* listener);

 private:
  void EndRequested(int code) override;
  void SaveRequested() override;

  platform::Language language_;
  bool from_outside_ = false;
  platform::SessionListener* listener_ = nullptr;
};

// The message a second start posts to the first's hidden window, found by
// the claim's name as its title.
UINT ComeForwardMessage();
// The program's shown windows above every other window.
void BringWindowsForward();

}  // namespace brizel::backends::win32
