// The X events of Brizel's own windows that are handled here, before Qt:
// exposures become paints (paint_queue.h), moves of a window manager's frame
// become moves of the window inside (frame_watch.h), and the pointer's
// crossings of the windows' edges are dropped. A window manager that moves a
// window to one workspace is asked to put it back on all of them. A spinning
// head changes its outline at every tick, so the pointer resting on it crosses an edge at
// nearly every tick, and Qt asks the server about the input devices at every
// crossing; nothing in Brizel uses them.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>

namespace brizel::backends::qt {

class PaintQueue;
class FrameWatch;
class X11Server;

class X11EventFilter : public QAbstractNativeEventFilter {
 public:
  X11EventFilter(PaintQueue& paints, FrameWatch& frames, X11Server& x11);
  bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

 private:
  PaintQueue& paints_;
  FrameWatch& frames_;
  X11Server& x11_;
};

}  // namespace brizel::backends::qt
