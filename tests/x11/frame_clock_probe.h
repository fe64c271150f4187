// A compositor's frame clock played by the test: it owns _NET_WM_CM_S0 and
// lists _NET_WM_FRAME_DRAWN, as mutter does, and answers a window's frames
// with _NET_WM_FRAME_DRAWN at a pace of its own, or not at all.
#pragma once

#include <xcb/xcb.h>

#include <chrono>

#include "x11_probe.h"

namespace brizel::x11test {

class PretendFrameClock {
 public:
  // Before the program starts: it chooses how to draw once.
  explicit PretendFrameClock(Display& x);

  struct Run {
    int outline_changes = 0;  // ShapeNotify of the window
    int answered = 0;         // _NET_WM_FRAME_DRAWN sent
    int counters = 0;         // the counters the window names
  };
  // Watches the window for `seconds`: each frame (an outline change) is
  // answered no sooner than `every` after the last answer, once the window's
  // extended counter shows it complete (even); with `answer` false, none is.
  Run Watch(xcb_window_t window, std::chrono::milliseconds every, double seconds, bool answer);

 private:
  bool CounterValue(xcb_window_t counter, std::int64_t* value);
  Display& x_;
  xcb_connection_t* c_;
  std::uint8_t sync_ = 0;
  xcb_window_t owner_ = 0;
};

}  // namespace brizel::x11test
