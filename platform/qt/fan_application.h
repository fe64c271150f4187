// The program's application object. Two kinds of event reach the program
// before Qt's general handling of them:
// - the request to quit (a session manager's die), which Qt would first turn
//   into a request to close every window, and the fan's windows refuse that;
// - the spin timer's readiness, a thousand times a second while the fan
//   spins: it goes straight to the timer, past what QApplication does for
//   every event (modifier state, tooltips, gestures, event filters), none of
//   which concerns a descriptor of the program's own.
// Overriding the application's own event handling, rather than filtering
// the application's events, keeps a filter off every other event.
#pragma once

#include <QApplication>

namespace brizel::platform::qt {

class FanApplication final : public QApplication {
 public:
  FanApplication(int& argc, char** argv) : QApplication(argc, argv) {}


 protected:
  bool event(QEvent* event) override;
};

}  // namespace brizel::platform::qt
