// How the fan stays drawn whole and above where a window manager would get in
// its way: its own contents kept for a frame that takes a new outline late,
// the demand for attention a manager adds by itself taken back, and, under a
// tiling manager, windows the manager leaves alone that raise themselves.
#include "backends/qt/x11_server.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace brizel::backends::qt {
namespace {

// The managers that tile every window they take in: the fan's windows stay
// out of their hands. (i3 names itself "i3"; sway's X window manager, on
// Xwayland, "wlroots wm".)
bool Tiles(const std::string& manager) {
  return manager == "i3" || manager.rfind("wlroots", 0) == 0;
}

}  // namespace

std::string X11Server::WindowManagerName() {
  const xcb_window_t wm = WindowManagerCheck();
  if (!wm) return {};
  auto name = xcb_get_property(connection_, 0, wm, Atom("_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY,
                               0, 64);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, name, nullptr);
  std::string text;
  if (reply && reply->format == 8) {
    text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  }
  std::free(reply);
  return text;
}

bool X11Server::ChooseUnmanaged() {
  // BRIZEL_WINDOWS=managed or unmanaged chooses, to try and measure either.
  if (const char* asked = std::getenv("BRIZEL_WINDOWS")) {
    if (std::strcmp(asked, "managed") == 0) return false;
    if (std::strcmp(asked, "unmanaged") == 0) return true;
  }
  return Tiles(WindowManagerName());
}

bool X11Server::Ours(xcb_window_t window) const {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

void X11Server::KeepAbove(xcb_window_t window) {
  SendHeld();
  kept_above_.erase(std::remove(kept_above_.begin(), kept_above_.end(), window), kept_above_.end());
  kept_above_.push_back(window);
  if (!watching_stacking_) {
    watching_stacking_ = true;
    // Every top-level window's restacking and mapping, to answer them.
    SetEventMask(screen_->root, EventMask(screen_->root) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  }
  RaiseKeptAbove();
}

void X11Server::OnRootChild(xcb_window_t window) {
  if (kept_above_.empty() || Ours(window)) return;
  // Raised again only when another program's window now lies above one of
  // the fan's: the fan's own raises come back here too.
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, screen_->root), nullptr);
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  // Bottom to top: is there another's window above the lowest of the fan's?
  bool seen_ours = false, covered = false;
  for (int i = 0; i < count && !covered; ++i) {
    const bool ours = std::find(kept_above_.begin(), kept_above_.end(), children[i]) != kept_above_.end();
    if (ours) seen_ours = true;
    else if (seen_ours && !Ours(children[i])) covered = true;
  }
  std::free(tree);
  if (covered) RaiseKeptAbove();
}

void X11Server::RaiseKeptAbove() {
  // In the order they were kept above: the last one on top.
  const std::uint32_t above[] = {XCB_STACK_MODE_ABOVE};
  for (xcb_window_t w : kept_above_) xcb_configure_window(connection_, w, XCB_CONFIG_WINDOW_STACK_MODE, above);
}

void X11Server::ForgetKeptAbove(xcb_window_t window) {
  kept_above_.erase(std::remove(kept_above_.begin(), kept_above_.end(), window), kept_above_.end());
}

void X11Server::StateChanged(xcb_window_t window) {
  if (!demands_attention_) return;
  SendHeld();
  auto cookie = xcb_get_property(connection_, 0, window, net_wm_state_, XCB_ATOM_ATOM, 0, 64);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
  bool demands = false;
  if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int n = xcb_get_property_value_length(reply) / 4;
    demands = std::find(atoms, atoms + n, demands_attention_) != atoms + n;
  }
  std::free(reply);
  // KWin asks for attention for a window shown without being activated; the
  // fan never takes the focus, so it never wants the person's attention:
  // _NET_WM_STATE_REMOVE, from an application.
  if (demands) SendToWindowManager(window, net_wm_state_, {0, demands_attention_, 0, 1});
}

}  // namespace brizel::backends::qt
