// Following the compositor while the fan runs: the windows are cut by their
// input shape alone, their outline in their pixels, while a compositor
// draws them, and by their bounding shape while none does (a window whose
// outline is in its pixels alone shows as a box without one).
//
// A compositor that stops (its selection window destroyed, or the selection
// let go) leaves the windows cut to their outlines at once. One that starts
// (XFixes tells of the selection's new owner) brings back the cheaper input
// cuts for windows on a 32-bit visual: each window is cut by its input shape
// from its next cut on, its bounding shape taken away once what lies outside
// its outline is transparent. A fan started without a compositor is on the
// root visual, which a window cannot leave: it stays cut to its outline,
// which every compositor draws. The frame clock holds no frame back while
// no compositor runs, and follows the new one.
#include "backends/qt/x11_server.h"
#include "backends/qt/x11_requests.h"

#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace brizel::backends::qt {

void X11Server::OnDestroyed(xcb_window_t window) {
  if (!compositor_ || window != compositor_) return;
  CompositorStopped();
}
void X11Server::CompositorStopped() {
  compositor_ = 0;
  if (surface_ != Surface::kArgbInputShape) return;
  // No compositor draws frames any more: what is held goes, and nothing waits.
  SendHeld(Release::kAll);
  frame_clock_.Pause();
  surface_ = Surface::kArgbShaped;
  for (const ClippedGc& c : clipped_) {
    if (c.rects) {
      xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, c.ordering, c.window, 0, 0,
                           static_cast<std::uint32_t>(c.count), c.rects);
    }
    // Clicks go by the outline again, and the window draws unclipped.
    xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, c.window, 0, 0, XCB_NONE);
    xcb_free_gc(connection_, c.gc);
    if (c.rects && std::find(bounded_.begin(), bounded_.end(), c.window) == bounded_.end())
      bounded_.push_back(c.window);
  }
  for (const Framed& f : framed_) xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, f.frame, 0, 0, XCB_NONE);
  clipped_.clear();
  xcb_flush(connection_);
}

namespace {

// XFixes requests and events used here.
constexpr std::uint8_t kXFixesQueryVersion = 0, kXFixesSelectSelectionInput = 2;
constexpr std::uint32_t kSetSelectionOwnerMask = 1;

}  // namespace

void X11Server::WatchCompositorSelection() {
  const Extension xfixes = QueryExtension(connection_, "XFIXES");
  const std::uint8_t opcode = xfixes.opcode;
  if (!opcode || !cm_selection_) return;
  // QueryVersion, which the extension asks for before anything else: the
  // newest there is (6.0; the server offers no more than its own), so that
  // nothing Qt asked of it on this connection is taken away.
  std::uint8_t version[12] = {opcode, kXFixesQueryVersion, 3, 0, 6, 0, 0, 0, 0, 0, 0, 0};
  if (!RawRequestAnswered(connection_, opcode, version, sizeof version)) return;
  std::uint8_t select[16] = {opcode, kXFixesSelectSelectionInput, 4, 0};
  std::memcpy(select + 4, &screen_->root, 4);
  std::memcpy(select + 8, &cm_selection_, 4);
  std::memcpy(select + 12, &kSetSelectionOwnerMask, 4);
  SendRawRequest(connection_, opcode, select, sizeof select);
  selection_notify_ = xfixes.first_event;  // XFixesSelectionNotify is the first event
}

bool X11Server::OnSelectionNotify(const xcb_generic_event_t& event) {
  if (!selection_notify_ || (event.response_type & 0x7f) != selection_notify_) return false;
  // type, subtype, sequence, window, owner, selection, timestamps
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&event);
  xcb_window_t owner;
  xcb_atom_t selection;
  std::memcpy(&owner, bytes + 8, 4);
  std::memcpy(&selection, bytes + 12, 4);
  if (selection != cm_selection_) return false;
  if (owner == XCB_NONE) {
    CompositorStopped();
    return true;
  }
  if (owner == compositor_) return true;
  compositor_ = owner;
  const std::uint32_t mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_change_window_attributes(connection_, compositor_, XCB_CW_EVENT_MASK, mask);
  // Frames follow the new compositor's clock, or the display's refresh.
  frame_clock_.Resume(Supported("_NET_WM_FRAME_DRAWN"));
  if (surface_ != Surface::kArgbShaped) return true;
  SendHeld(Release::kAll);
  surface_ = Surface::kArgbInputShape;
  // Each window's next cut is by its input shape; a window that stands
  // still keeps its outline, which the compositor draws, meanwhile.
  xcb_flush(connection_);
  return true;
}

}  // namespace brizel::backends::qt
