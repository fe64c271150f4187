// Following a window's moves while a window manager drags it.
//
// A reparenting window manager moves its frame, not the window, and may tell
// the window only when the drag is over (openbox does). So the frame is
// watched as well: each move of it is a move of the window inside. The frame
// is asked, like the window, to cast no compositor's shadow.
#pragma once

#include <xcb/xcb.h>

#include <QPoint>
#include <functional>
#include <vector>

namespace brizel::backends::qt {

class X11Server;

class FrameWatch {
 public:
  using Moved = std::function<void(QPoint place)>;
  explicit FrameWatch(X11Server& x11);

  // `moved` gets the window's new place on the screen after each move of its frame.
  void Watch(xcb_window_t window, Moved moved);
  void Forget(xcb_window_t window);

  // From the X events (x11_event_filter.h).
  void OnReparent(const xcb_reparent_notify_event_t& event);
  void OnConfigure(const xcb_configure_notify_event_t& event);

 private:
  struct Entry {
    xcb_window_t window;
    xcb_window_t frame;  // the window manager's top-level around it; 0 for none
    Moved moved;
  };
  xcb_window_t TopAncestor(xcb_window_t window);

  X11Server& x11_;
  xcb_connection_t* connection_;
  xcb_window_t root_;
  std::vector<Entry> entries_;
};

}  // namespace brizel::backends::qt
