// The connection to the X server: its screen and visual, how the fan's
// windows are drawn on it (shaped, or 32-bit where a compositor or Xwayland
// needs it), atoms, pixels. What the server is asked for is kept by concern:
// x11_server_pictures.cpp, x11_server_drawing.cpp, x11_server_events.cpp and
// x11_window_manager.cpp.
#include "backends/qt/x11_server.h"

#include "backends/qt/x11_requests.h"

#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QScreen>

namespace brizel::backends::qt {
namespace {

using Channel = X11Server::Channel;

// Where a colour channel sits in a pixel, from the visual's mask.
Channel ChannelOf(std::uint32_t mask) {
  Channel c;
  if (mask == 0) return c;
  while (!(mask & 1u)) {
    mask >>= 1;
    ++c.shift;
  }
  while (mask & 1u) {
    mask >>= 1;
    ++c.bits;
  }
  return c;
}
std::uint32_t Place(std::uint32_t value8, Channel c) {
  if (c.bits == 0) return 0;
  const std::uint32_t scaled = c.bits >= 8 ? value8 << (c.bits - 8) : value8 >> (8 - c.bits);
  return scaled << c.shift;
}

xcb_visualtype_t* RootVisual(xcb_screen_t* screen) {
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->visual_id == screen->root_visual) return v.data;
    }
  }
  return nullptr;
}

// A 32-bit TrueColor visual with 8 bits of each colour (the one Qt takes for
// a window with an alpha channel), or null.
xcb_visualtype_t* ArgbVisual(xcb_screen_t* screen) {
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
    if (d.data->depth != 32) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
      if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->bits_per_rgb_value == 8)
        return v.data;
    }
  }
  return nullptr;
}

}  // namespace

X11Server::X11Server(xcb_connection_t* connection, int scale)
    : frame_clock_(connection), connection_(connection), scale_(std::max(1, scale)) {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  screen_ = xcb_setup_roots_iterator(setup).data;
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
  has_shape_ = shape && shape->present;
  supporting_wm_check_ = Atom("_NET_SUPPORTING_WM_CHECK");
  unmanaged_ = ChooseUnmanaged();
  surface_ = ChooseSurface();
  visual_ = Argb() ? ArgbVisual(screen_) : nullptr;
  depth_ = visual_ ? 32 : screen_->root_depth;
  if (!visual_) {
    surface_ = Surface::kShaped;
    visual_ = RootVisual(screen_);
  }
  if (visual_) {
    red_ = ChannelOf(visual_->red_mask);
    green_ = ChannelOf(visual_->green_mask);
    blue_ = ChannelOf(visual_->blue_mask);
    if (Argb()) alpha_ = ~(visual_->red_mask | visual_->green_mask | visual_->blue_mask);
  }
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
    if (f.data->depth == depth_) bits_per_pixel_ = f.data->bits_per_pixel;
  }

  xinput_opcode_ = QueryExtension(connection_, "XInputExtension").opcode;
  // A 32-bit fan waiting for its compositor stands as one whose compositor stopped.
  const bool awaiting_compositor = surface_ == Surface::kArgbShaped && !compositor_;
  if (Argb() && (compositor_ || awaiting_compositor)) WatchCompositorSelection();
  // Frames follow the compositor's clock where the windows are drawn for one.
  follow_frames_ = (surface_ == Surface::kArgbInputShape || awaiting_compositor) && frame_clock_.Available();
  if (follow_frames_ && awaiting_compositor) frame_clock_.Pause();
  else if (follow_frames_ && Supported("_NET_WM_FRAME_DRAWN")) frame_clock_.SetAnswered();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const double hz = screen->refreshRate();
    if (hz >= 1.0) frame_clock_.SetRefreshInterval(static_cast<std::uint32_t>(1e6 / hz));
  }
  overdue_.setTimerType(Qt::PreciseTimer);
  overdue_.setSingleShot(true);
  // Its timeout only wakes the loop, which sends the frame before it waits again.
  QObject::connect(&overdue_, &QTimer::timeout, [] {});

  gc_ = xcb_generate_id(connection_);
  // Without graphics exposures a copy sends no NoExpose event back per call.
  const std::uint32_t values[] = {0};
  // A GC draws on drawables of the depth it was made for.
  xcb_drawable_t gc_drawable = screen_->root;
  if (depth_ != screen_->root_depth) {
    gc_drawable = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, depth_, gc_drawable, screen_->root, 1, 1);
  }
  xcb_create_gc(connection_, gc_, gc_drawable, XCB_GC_GRAPHICS_EXPOSURES, values);
  if (gc_drawable != screen_->root) xcb_free_pixmap(connection_, gc_drawable);

  net_wm_state_ = Atom("_NET_WM_STATE");
  skip_taskbar_ = Atom("_NET_WM_STATE_SKIP_TASKBAR");
  skip_pager_ = Atom("_NET_WM_STATE_SKIP_PAGER");
  above_ = Atom("_NET_WM_STATE_ABOVE");
  sticky_ = Atom("_NET_WM_STATE_STICKY");
  demands_attention_ = Atom("_NET_WM_STATE_DEMANDS_ATTENTION");
  net_wm_desktop_ = Atom("_NET_WM_DESKTOP");
  compton_shadow_ = Atom("_COMPTON_SHADOW");
}

X11Server::Surface X11Server::ChooseSurface() {
  // BRIZEL_SURFACE=shaped, argb or argb-input chooses, to try one desktop's
  // drawing on another and to measure each.
  if (const char* asked = std::getenv("BRIZEL_SURFACE")) {
    if (std::strcmp(asked, "shaped") == 0) return Surface::kShaped;
    if (std::strcmp(asked, "argb") == 0) return Surface::kArgbShaped;
    if (std::strcmp(asked, "argb-input") == 0) return Surface::kArgbInputShape;
  }
  // Xwayland: its own extension (from Xwayland 23) or, before it, its
  // outputs' names (XWAYLAND0, ...), as Qt has read them.
  bool xwayland = QueryExtension(connection_, "XWAYLAND").opcode != 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->name().startsWith(QLatin1String("XWAYLAND"))) xwayland = true;
  }
  if (xwayland) return Surface::kArgbInputShape;
  const int screen_number = static_cast<int>(screen_ - xcb_setup_roots_iterator(xcb_get_setup(connection_)).data);
  const std::string selection = "_NET_WM_CM_S" + std::to_string(screen_number);
  cm_selection_ = Atom(selection.c_str());
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, cm_selection_), nullptr);
  const bool composited = owner && owner->owner != XCB_NONE;
  if (composited) {
    compositor_ = owner->owner;
    const std::uint32_t mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_change_window_attributes(connection_, compositor_, XCB_CW_EVENT_MASK, mask);
  }
  std::free(owner);
  // A compositor draws a window by the outline of its frame, which the
  // window manager copies from the window a moment after each cut: a window
  // cut at every tick would show, now and then, only what two outlines have
  // in common. Its outline is in its pixels instead, and its input shape.
  if (composited) return Surface::kArgbInputShape;
  // KWin and mutter composite by themselves, and take the selection a moment
  // after they manage windows (a fan started with the session may come
  // first): on a 32-bit visual, cut by its outline until then, the fan
  // follows the compositor when it comes.
  const std::string manager = WindowManagerName();
  if (manager == "KWin" || manager == "GNOME Shell" || manager.rfind("Mutter", 0) == 0)
    return Surface::kArgbShaped;
  return Surface::kShaped;
}

X11Server::~X11Server() {
  SendHeld(Release::kAll);
  for (const ClippedGc& c : clipped_) xcb_free_gc(connection_, c.gc);
  for (auto& p : pictures_) {
    if (p.pixmap) xcb_free_pixmap(connection_, p.pixmap);
  }
  xcb_free_gc(connection_, gc_);
}
xcb_atom_t X11Server::Atom(const char* name) { return InternAtom(connection_, name); }
std::uint32_t X11Server::PixelOf(platform::Rgb rgb) const {
  const std::uint32_t r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  if (!visual_) return rgb;
  return Place(r, red_) | Place(g, green_) | Place(b, blue_) | alpha_;
}
bool X11Server::Supported(const char* name) {
  const xcb_atom_t wanted = Atom(name);
  auto cookie = xcb_get_property(connection_, 0, screen_->root, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
  bool found = false;
  if (reply && reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    found = std::find(atoms, atoms + count, wanted) != atoms + count;
  }
  std::free(reply);
  return found;
}
xcb_window_t X11Server::WindowManagerCheck() {
  auto cookie = xcb_get_property(connection_, 0, screen_->root, supporting_wm_check_,
                                 XCB_ATOM_WINDOW, 0, 1);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
  xcb_window_t check = XCB_NONE;
  if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) == 4)
    check = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
  std::free(reply);
  return check;
}
bool X11Server::WindowManagerRuns() { return WindowManagerCheck() != XCB_NONE; }
void X11Server::Flush() {
  SendHeld(Release::kFrames);
  frame_clock_.AnswerRequests();
  xcb_flush(connection_);
}

}  // namespace brizel::backends::qt
