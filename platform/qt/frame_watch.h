// Following a window's moves while a window manager drags it.
//
// A reparenting window manager moves its frame, not the window, and may tell
// the window only when the drag is over (openbox does). So the frame is
// watched as well: each move of it is a move of the window inside.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <functional>
#include <vector>

namespace brizel::platform::qt {

class FrameWatch : public QAbstractNativeEventFilter {
 public:
  using Moved = std::function<void(QPoint place)>;
  explicit FrameWatch(xcb_connection_t* connection);

  // `moved` gets the window's new place on the screen after each move of its frame.
  void Watch(xcb_window_t window, Moved moved);
  void Forget(xcb_window_t window);

  bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

 private:
  struct Entry {
    xcb_window_t window;
    xcb_window_t frame;  // the window manager's top-level around it; 0 for none
    Moved moved;
  };
  xcb_window_t TopAncestor(xcb_window_t window);

  xcb_connection_t* connection_;
  xcb_window_t root_;
  std::vector<Entry> entries_;
};

}  // namespace brizel::platform::qt
