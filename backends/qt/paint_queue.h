// Paints that are due: a window or control asks to be drawn again (uncovered
// by the X server, re-cut, a picture changed) and is drawn once when events
// are next processed, however many times it asked in between.
//
// The X server's Expose events for Brizel's windows come here before Qt sees
// them (x11_event_filter.h), so they cost no Qt event and no memory.
#pragma once

#include <xcb/xcb.h>

#include <vector>

namespace brizel::backends::qt {

class Paintable {
 public:
  virtual ~Paintable() = default;
  virtual void PaintNow() = 0;

 private:
  friend class PaintQueue;
  bool pending_ = false;
};

class PaintQueue {
 public:
  void Register(Paintable* target, xcb_window_t window);
  void Unregister(Paintable* target);
  void Request(Paintable* target) { target->pending_ = true; }
  // Draws every target that asked, each once.
  void Deliver();

  // An exposure of `window`: true when it is one of the targets, which will paint.
  bool OnExpose(xcb_window_t window);
  bool Owns(xcb_window_t window) const;

 private:
  struct Entry {
    Paintable* target;
    xcb_window_t window;
  };
  std::vector<Entry> entries_;
  bool delivering_ = false;
};

}  // namespace brizel::backends::qt
