/*
 * Requests and exposures only mark a target as pending; Deliver clears the marks and paints, so
 * many requests become one paint. Targets are not owned here and must be unregistered before they
 * go.
 */
#include "backends/qt/paint_queue.h"

#include <algorithm>

namespace brizel::backends::qt {

void PaintQueue::Register(Paintable* target, xcb_window_t window) {
  entries_.push_back(Entry{target, window});
}

void PaintQueue::Unregister(Paintable* target) {
  for (Entry& e : entries_) {
    if (e.target == target) e.target = nullptr;
  }
  // During a delivery the entry is only emptied, because erasing would shift the indices Deliver
  // is walking; Deliver erases it after its loop.
  if (!delivering_) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.target == nullptr; }),
                   entries_.end());
  }
}

void PaintQueue::Deliver() {
  if (delivering_) return;  // a paint that processes events does not paint inside itself
  delivering_ = true;
  // By index: a paint may add windows.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Paintable* target = entries_[i].target;
    if (target && target->pending_) {
      // Cleared before painting, so that a request made during the paint survives for the next
      // delivery.
      target->pending_ = false;
      target->PaintNow();
    }
  }
  delivering_ = false;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.target == nullptr; }),
                 entries_.end());
}

bool PaintQueue::OnExpose(xcb_window_t window) {
  for (Entry& e : entries_) {
    if (e.window == window && e.target) {
      e.target->pending_ = true;
      return true;
    }
  }
  return false;
}

bool PaintQueue::Owns(xcb_window_t window) const {
  for (const Entry& e : entries_) {
    if (e.window == window && e.target) return true;
  }
  return false;
}

}  // namespace brizel::backends::qt
