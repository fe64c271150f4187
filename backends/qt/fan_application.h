// The program's application object. The request to quit (a session
// manager's die) reaches the program before Qt's general handling of it,
// which would first turn it into a request to close every window, and the
// fan's windows refuse that. Overriding the application's own event handling,
// rather than filtering the application's events, keeps a filter off every
// other event. (The timers' ticks go through Qt's handling like any event:
// side by side at the 10 ms pace, handing them past it measured as nothing.)
#pragma once

#include <QApplication>

namespace brizel::backends::qt {

class FanApplication final : public QApplication {
 public:
  FanApplication(int& argc, char** argv) : QApplication(argc, argv) {}

 protected:
  bool event(QEvent* event) override;
};

}  // namespace brizel::backends::qt
