/*
 * A reparent event ties a watched window to its frame, and each later configure event of that
 * frame makes the server report where the window now is, for its callback. An entry starts without
 * a frame, so Watch alone brings no calls.
 */
#include "backends/qt/frame_watch.h"

#include <algorithm>
#include <cstdlib>

#include "backends/qt/x11_server.h"

namespace brizel::backends::qt {

FrameWatch::FrameWatch(X11Server& x11)
    : x11_(x11), connection_(x11.connection()),
      root_(xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root) {}

void FrameWatch::Watch(xcb_window_t window, Moved moved) {
  entries_.push_back(Entry{window, 0, std::move(moved)});
}

void FrameWatch::Forget(xcb_window_t window) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [window](const Entry& e) { return e.window == window; }),
                 entries_.end());
}

xcb_window_t FrameWatch::TopAncestor(xcb_window_t window) {
  xcb_window_t current = window;
  // Each level is a blocking round trip. With window, inner frame, frame and root nested, the
  // third query finds the root as parent and the frame is returned; a failed query or 16 levels
  // without reaching the root give 0.
  for (int depth = 0; depth < 16; ++depth) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, current), nullptr);
    if (!tree) return 0;
    const xcb_window_t parent = tree->parent;
    std::free(tree);
    if (parent == root_ || parent == XCB_NONE) return current;
    current = parent;
  }
  return 0;
}

void FrameWatch::OnReparent(const xcb_reparent_notify_event_t& e) {
  for (Entry& entry : entries_) {
    if (entry.window != e.window) continue;
    // A window directly under the root is its own top ancestor, which also counts as having no
    // frame.
    const xcb_window_t top = e.parent == root_ ? 0 : TopAncestor(e.window);
    entry.frame = top == e.window ? 0 : top;
    x11_.SetFrame(entry.window, entry.frame);
    if (entry.frame) {
      // Without this selection the server would not send the frame's configure events here.
      const std::uint32_t mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
      xcb_change_window_attributes(connection_, entry.frame, XCB_CW_EVENT_MASK, mask);
      // A compositor asks the top-level window, the frame, whether to shadow it (picom does).
      x11_.CastNoShadow(entry.frame);
    }
  }
}

void FrameWatch::OnConfigure(const xcb_configure_notify_event_t& e) {
  for (Entry& entry : entries_) {
    if (!entry.frame || entry.frame != e.window) continue;
    // The event places the frame, not the window: a frame at 100,100 holding the window at 4,24
    // gives 104,124.
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, entry.window, root_, 0, 0), nullptr);
    if (!at) return;
    const QPoint place(at->dst_x, at->dst_y);
    std::free(at);
    const Moved moved = entry.moved;  // the owner may add or drop windows in it
    moved(place);
    // The callback may have changed entries_, so the loop must not go on.
    return;
  }
}

}  // namespace brizel::backends::qt
