// What the fan's windows ask of the window manager: out of the taskbar, on
// every workspace, above, placed where the program put them, no shadow.
#include "backends/qt/x11_server.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace brizel::backends::qt {

void X11Server::JoinNetWmState(xcb_window_t window, std::initializer_list<xcb_atom_t> wanted) {
  SendHeld();
  std::vector<xcb_atom_t> atoms;
  auto cookie = xcb_get_property(connection_, 0, window, net_wm_state_, XCB_ATOM_ATOM, 0, 64);
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr)) {
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
      const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
  }
  for (const xcb_atom_t atom : wanted) {
    if (atom && std::find(atoms.begin(), atoms.end(), atom) == atoms.end()) atoms.push_back(atom);
  }
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, net_wm_state_, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.data());
}
void X11Server::AddNetWmStateToUnmapped(xcb_window_t window, bool skip_taskbar, bool above) {
  const xcb_atom_t none = XCB_ATOM_NONE;
  JoinNetWmState(window, {skip_taskbar ? skip_taskbar_ : none, skip_taskbar ? skip_pager_ : none,
                          above ? above_ : none});
}
void X11Server::PutOnAllDesktops(xcb_window_t window) {
  JoinNetWmState(window, {sticky_});
  auto asks = std::find_if(desktop_asks_.begin(), desktop_asks_.end(),
                           [window](const DesktopAsks& a) { return a.window == window; });
  if (asks == desktop_asks_.end()) desktop_asks_.push_back(DesktopAsks{window, 0});
  else asks->count = 0;
  const std::uint32_t all_desktops = 0xFFFFFFFFu;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, net_wm_desktop_, XCB_ATOM_CARDINAL,
                      32, 1, &all_desktops);
}
void X11Server::MakeOrdinaryWindow(xcb_window_t window) {
  SendHeld();
  const xcb_atom_t normal = Atom("_NET_WM_WINDOW_TYPE_NORMAL");
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_WINDOW_TYPE"),
                      XCB_ATOM_ATOM, 32, 1, &normal);
  // Of the frame too (frame_watch.h); mutter shadows no 32-bit window
  // without a frame, KWin only what its decoration frames. (xcompmgr -c
  // shadows every window but the desktop.)
  CastNoShadow(window);
}
void X11Server::CastNoShadow(xcb_window_t window) {
  SendHeld();
  if (!compton_shadow_) return;
  const std::uint32_t no_shadow = 0;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, compton_shadow_,
                      XCB_ATOM_CARDINAL, 32, 1, &no_shadow);
}
void X11Server::MarkPlacedByProgram(xcb_window_t window, QRect geometry) {
  SendHeld();
  // WM_SIZE_HINTS: flags, x, y, width, height, the sizes, the gravity; 18 words.
  constexpr std::uint32_t kUSPosition = 1, kUSSize = 2, kPPosition = 4, kPSize = 8,
                          kPWinGravity = 512, kStaticGravity = 10;
  std::uint32_t hints[18] = {};
  hints[0] = kUSPosition | kUSSize | kPPosition | kPSize | kPWinGravity;
  hints[1] = static_cast<std::uint32_t>(geometry.x());
  hints[2] = static_cast<std::uint32_t>(geometry.y());
  hints[3] = static_cast<std::uint32_t>(geometry.width());
  hints[4] = static_cast<std::uint32_t>(geometry.height());
  hints[17] = kStaticGravity;  // as Qt asks: the window's own corner stays where it is put
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}
void X11Server::AskForAllDesktops(xcb_window_t window) {
  SendHeld();
  // (A window no manager takes in stands on every workspace by itself.)
  if (unmanaged_ || !WindowManagerRuns()) return;
  SendToWindowManager(window, net_wm_desktop_, {0xFFFFFFFFu, 1 /* from an application */});
}
void X11Server::SendToWindowManager(xcb_window_t window, xcb_atom_t type,
                                    std::initializer_list<std::uint32_t> data) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  std::copy(data.begin(), data.end(), event.data.data32);
  xcb_send_event(connection_, 0, screen_->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
}
void X11Server::DesktopChanged(xcb_window_t window) {
  auto asks = std::find_if(desktop_asks_.begin(), desktop_asks_.end(),
                           [window](const DesktopAsks& a) { return a.window == window; });
  if (asks == desktop_asks_.end() || asks->count >= 3) return;
  SendHeld();
  auto cookie = xcb_get_property(connection_, 0, window, net_wm_desktop_, XCB_ATOM_CARDINAL, 0, 1);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
  // Deleted (the window was withdrawn) or on every workspace: nothing to ask.
  const bool on_one = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4 &&
                      *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) != 0xFFFFFFFFu;
  std::free(reply);
  if (!on_one) return;
  ++asks->count;
  AskForAllDesktops(window);
}
void X11Server::AllowOnlyMoveAndClose(xcb_window_t window) {
  SendHeld();
  // _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
  constexpr std::uint32_t kFunctions = 1, kDecorations = 2;
  constexpr std::uint32_t kMove = 4, kClose = 32;
  constexpr std::uint32_t kBorder = 2, kTitle = 8, kMenu = 16;
  const std::uint32_t hints[5] = {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu,
                                  0, 0};
  const xcb_atom_t motif = Atom("_MOTIF_WM_HINTS");
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, hints);
}
bool X11Server::RootPlaceOf(xcb_window_t window, QPoint* place) {
  SendHeld();
  xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, window, screen_->root, 0, 0), nullptr);
  if (!at) return false;
  *place = QPoint(at->dst_x, at->dst_y);
  std::free(at);
  return true;
}
void X11Server::SetAboveOnMapped(xcb_window_t window) {
  SendHeld();
  if (!WindowManagerRuns()) {
    AddNetWmStateToUnmapped(window, true, true);
    return;
  }
  // _NET_WM_STATE_ADD, the one state, none second, from an application.
  SendToWindowManager(window, net_wm_state_, {1, above_, 0, 1});
}

}  // namespace brizel::backends::qt
