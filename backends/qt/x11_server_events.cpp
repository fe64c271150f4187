// What the server tells the fan's windows: their event masks, Expose kept
// out while a window is cut again and again, and the pointer's crossings
// dropped.
#include "backends/qt/x11_server.h"
#include "backends/qt/x11_requests.h"


#include <cstdlib>
#include <cstring>
#include <vector>

#include "backends/qt/paint_queue.h"

namespace brizel::backends::qt {

void X11Server::SetEventMask(xcb_window_t window, std::uint32_t mask) {
  xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
}
bool X11Server::EndQuietCuts(bool cuts_due, PaintQueue& paints) {
  if (quiet_count_ == 0) return false;
  SendHeld();  // its cuts say which windows are still being cut
  bool painted = false;
  int kept = 0;
  for (int i = 0; i < quiet_count_; ++i) {
    Quiet q = quiet_[i];
    if (cuts_due && q.cut_since_wait) {
      q.cut_since_wait = false;
      quiet_[kept++] = q;
      continue;
    }
    SetEventMask(q.window, q.event_mask);
    painted = paints.OnExpose(q.window) || painted;
  }
  quiet_count_ = kept;
  return painted;
}
void X11Server::ForgetWindow(xcb_window_t window) {
  SendHeld(Release::kAll);
  frame_clock_.Forget(window);
  for (const ClippedGc& c : clipped_) {
    if (c.window == window) xcb_free_gc(connection_, c.gc);
  }
  clipped_.erase(std::remove_if(clipped_.begin(), clipped_.end(),
                                [window](const ClippedGc& c) { return c.window == window; }),
                 clipped_.end());
  framed_.erase(std::remove_if(framed_.begin(), framed_.end(),
                               [window](const Framed& f) { return f.window == window; }),
                framed_.end());
  bounded_.erase(std::remove(bounded_.begin(), bounded_.end(), window), bounded_.end());
  desktop_asks_.erase(std::remove_if(desktop_asks_.begin(), desktop_asks_.end(),
                                     [window](const DesktopAsks& a) { return a.window == window; }),
                      desktop_asks_.end());
  int kept = 0;
  for (int i = 0; i < quiet_count_; ++i) {
    if (quiet_[i].window != window) quiet_[kept++] = quiet_[i];
  }
  quiet_count_ = kept;
}
void X11Server::FollowFrames(xcb_window_t window) {
  if (!follow_frames_) return;
  SendHeld();
  frame_clock_.Follow(window);
}
bool X11Server::OnClientMessage(const xcb_client_message_event_t& event) {
  if (!frame_clock_.OnClientMessage(event)) return false;
  // A window whose frame is drawn sends its newest one when the loop next waits.
  return true;
}
std::uint32_t X11Server::EventMask(xcb_window_t window) {
  SendHeld();
  xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, window), nullptr);
  const std::uint32_t mask = reply ? reply->your_event_mask : 0;
  std::free(reply);
  return mask;
}
void X11Server::KeepContentsOnExpose(xcb_window_t window) {
  SendHeld();
  // A window manager's frame takes each new outline from the window a moment
  // after the window is cut, and clips what the window draws meanwhile to
  // the frame's old outline: without a store of its own, a spinning head
  // would show only what two outlines have in common, in slivers. Kept in
  // the window's own store, what the frame's new outline uncovers is there
  // already. Windows no manager frames need none, and nor do those cut by
  // their input shape alone (their outline is in their pixels): the server's
  // cost there stays as it was.
  const bool framed_cuts = !unmanaged_ && surface_ == Surface::kShaped && WindowManagerRuns();
  const std::uint32_t store = framed_cuts ? XCB_BACKING_STORE_ALWAYS : XCB_BACKING_STORE_NOT_USEFUL;
  // Under a compositor a window keeps its contents when covered; when it is
  // mapped, its box starts out transparent rather than as a copy of what
  // lay beneath, which would show round the outline where shapes are not
  // honoured.
  if (Argb()) {
    const std::uint32_t values[] = {0, store};
    xcb_change_window_attributes(connection_, window, XCB_CW_BACK_PIXEL | XCB_CW_BACKING_STORE, values);
    return;
  }
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, store};
  xcb_change_window_attributes(connection_, window, XCB_CW_BACK_PIXMAP | XCB_CW_BACKING_STORE, values);
}
void X11Server::DropPointerCrossings(xcb_window_t window) {
  SendHeld();
  // The core events, then those of XInput 2.
  constexpr std::uint32_t kCrossings = XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
  SetEventMask(window, EventMask(window) & ~kCrossings);
  // Qt also watches the pointer crossing into the desktop; over a head re-cut
  // at every tick the desktop sees as many crossings.
  SetEventMask(screen_->root, EventMask(screen_->root) & ~kCrossings);
  if (!xinput_opcode_) return;
  // XIGetSelectedEvents and XISelectEvents, written out by hand: the
  // requests of the XInput extension that Qt uses on this connection.
  constexpr std::uint8_t kGetSelectedEvents = 60, kSelectEvents = 46;
  constexpr int kEnter = 7, kLeave = 8;
  std::uint8_t get[8] = {xinput_opcode_, kGetSelectedEvents, 2, 0};
  std::memcpy(get + 4, &window, 4);
  std::uint8_t* reply = RawRequestReply(connection_, xinput_opcode_, get, sizeof get);
  if (!reply) return;
  std::uint32_t length_words;
  std::uint16_t mask_count;
  std::memcpy(&length_words, reply + 4, 4);
  std::memcpy(&mask_count, reply + 8, 2);
  const std::size_t end = 32 + 4 * static_cast<std::size_t>(length_words);
  // The same masks again, the crossings taken out.
  std::vector<std::uint8_t> select = {xinput_opcode_, kSelectEvents, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::memcpy(select.data() + 4, &window, 4);
  std::memcpy(select.data() + 8, &mask_count, 2);
  bool changed = false;
  std::size_t at = 32;
  for (int i = 0; i < mask_count && at + 4 <= end; ++i) {
    std::uint16_t words;
    std::memcpy(&words, reply + at + 2, 2);
    const std::size_t bytes = 4 * static_cast<std::size_t>(words);
    if (at + 4 + bytes > end) break;
    const std::size_t first = select.size();
    select.insert(select.end(), reply + at, reply + at + 4 + bytes);
    std::uint8_t* mask = select.data() + first + 4;
    for (int bit : {kEnter, kLeave}) {
      if (bytes > static_cast<std::size_t>(bit / 8) && (mask[bit / 8] & (1u << (bit % 8)))) {
        mask[bit / 8] = static_cast<std::uint8_t>(mask[bit / 8] & ~(1u << (bit % 8)));
        changed = true;
      }
    }
    at += 4 + bytes;
  }
  std::free(reply);
  if (!changed) return;
  SendRawRequest(connection_, xinput_opcode_, select.data(), select.size());
}

}  // namespace brizel::backends::qt
