// What the person at the desk is told, on Linux: each notice as a line on
// standard error (Japanese under a Japanese locale, else English) and, while
// the program is not being ended from outside, in a message box (Japanese).
// A signal, a session manager's save or quit and the X server gone end the
// program without a box: nothing may hold up the end of a session. Also the
// other side of a second start: a connection to the settings claim brings
// this fan's windows above every other window.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "app/texts.h"
#include "platform/platform.h"

class QSocketNotifier;

namespace brizel::backends::qt {

class Notices final : public platform::SessionListener {
 public:
  explicit Notices(int scale);
  ~Notices() override;

  platform::Language language() const { return language_; }
  // The line on standard error, and the box unless the end came from outside.
  void Tell(const app::Notice& notice);

  // The session's listener from the start: an end or save it hears came
  // from outside, and closes a box that is open (a box at start-up holds
  // no end up). They reach `listener`, the fan's, once there is one, from
  // the loop.
  platform::SessionListener& Watch() { return *this; }
  void SetListener(platform::SessionListener* listener);

  // From now on a connection to the claim's listening socket `fd` (a second
  // start on the same settings file) brings every shown window forward.
  void WatchClaim(int fd);

  // Once a run, when the fan first stands: no font for Japanese is known to
  // fontconfig (every caption of the menu would show as boxes).
  void CheckJapaneseFont();

 private:
  void EndRequested(int code) override;
  void SaveRequested() override;
  void ShowBox(const std::string& text);
  static void CloseOpenBox();

  int scale_;
  platform::Language language_;
  bool from_outside_ = false;
  bool font_checked_ = false;
  platform::SessionListener* listener_ = nullptr;
  int waiting_end_ = -1;  // an end that came before the fan's listener: its code
  bool waiting_save_ = false;
  std::unique_ptr<QSocketNotifier> claim_;
  QObject context_;
};

// The windows of the program that are shown, raised above every other one.
void BringWindowsForward();

// Whether fontconfig (through Qt's font database) knows a font for Japanese.
bool HasJapaneseFont();

}  // namespace brizel::backends::qt
