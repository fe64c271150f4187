#include "backends/qt/x11_server.h"

#include <sys/uio.h>
#include <xcb/shape.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QGuiApplication>
#include <QScreen>

#include "art/xpm.h"
#include "backends/common/circle_rows.h"
#include "backends/qt/paint_queue.h"

namespace brizel::platform::qt {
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

bool HasExtension(xcb_connection_t* connection, const char* name) {
  xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
      connection,
      xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const bool present = reply && reply->present;
  std::free(reply);
  return present;
}

}  // namespace

X11Server::X11Server(xcb_connection_t* connection, int scale)
    : connection_(connection), scale_(std::max(1, scale)) {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  screen_ = xcb_setup_roots_iterator(setup).data;
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
  has_shape_ = shape && shape->present;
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

  const char xinput[] = "XInputExtension";
  if (xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
          connection_, xcb_query_extension(connection_, sizeof xinput - 1, xinput), nullptr)) {
    if (reply->present) xinput_opcode_ = reply->major_opcode;
    std::free(reply);
  }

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
  net_wm_desktop_ = Atom("_NET_WM_DESKTOP");
  supporting_wm_check_ = Atom("_NET_SUPPORTING_WM_CHECK");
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
  bool xwayland = HasExtension(connection_, "XWAYLAND");
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->name().startsWith(QLatin1String("XWAYLAND"))) xwayland = true;
  }
  if (xwayland) return Surface::kArgbInputShape;
  const int screen_number = static_cast<int>(screen_ - xcb_setup_roots_iterator(xcb_get_setup(connection_)).data);
  const std::string selection = "_NET_WM_CM_S" + std::to_string(screen_number);
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, Atom(selection.c_str())), nullptr);
  const bool composited = owner && owner->owner != XCB_NONE;
  std::free(owner);
  return composited ? Surface::kArgbShaped : Surface::kShaped;
}

X11Server::~X11Server() {
  SendHeld();
  for (const ClippedGc& c : clipped_) xcb_free_gc(connection_, c.gc);
  for (auto& p : pictures_) {
    if (p.pixmap) xcb_free_pixmap(connection_, p.pixmap);
  }
  xcb_free_gc(connection_, gc_);
}

xcb_atom_t X11Server::Atom(const char* name) {
  auto cookie = xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

std::uint32_t X11Server::PixelOf(Rgb rgb) const {
  const std::uint32_t r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  if (!visual_) return rgb;
  return Place(r, red_) | Place(g, green_) | Place(b, blue_) | alpha_;
}

void X11Server::Upload(art::PictureId id, Uploaded& slot) {
  const art::Image& image = art::DecodedPicture(id);
  const int k = scale_;
  slot.width = image.width * k;
  slot.height = image.height * k;
  if (image.width <= 0 || image.height <= 0) return;
  slot.pixmap = xcb_generate_id(connection_);
  xcb_create_pixmap(connection_, depth_, slot.pixmap, screen_->root,
                    static_cast<std::uint16_t>(slot.width), static_cast<std::uint16_t>(slot.height));

  const int bytes_per_pixel = bits_per_pixel_ / 8;
  if (bytes_per_pixel != 2 && bytes_per_pixel != 4) return;  // no such visual on any X server in use
  const bool msb_first = xcb_get_setup(connection_)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  const int stride = (slot.width * bytes_per_pixel + 3) & ~3;
  upload_buffer_.assign(static_cast<std::size_t>(stride) * slot.height, 0);
  // Nearest neighbour: each picture pixel becomes a k x k square.
  for (int y = 0; y < slot.height; ++y) {
    std::uint8_t* row = upload_buffer_.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < slot.width; ++x) {
      const std::uint32_t pixel = PixelOf(image.At(x / k, y / k) & 0xffffffu);
      std::uint8_t* p = row + x * bytes_per_pixel;
      for (int i = 0; i < bytes_per_pixel; ++i) {
        const int byte = msb_first ? bytes_per_pixel - 1 - i : i;
        p[i] = static_cast<std::uint8_t>(pixel >> (8 * byte));
      }
    }
  }
  // Several requests where one would pass the server's request limit.
  const std::uint32_t max_bytes = xcb_get_maximum_request_length(connection_) * 4u - 64u;
  const int rows_per_request = std::max(1, static_cast<int>(max_bytes / static_cast<std::uint32_t>(stride)));
  for (int y = 0; y < slot.height; y += rows_per_request) {
    const int rows = std::min(rows_per_request, slot.height - y);
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, slot.pixmap, gc_,
                  static_cast<std::uint16_t>(slot.width), static_cast<std::uint16_t>(rows), 0,
                  static_cast<std::int16_t>(y), 0, depth_,
                  static_cast<std::uint32_t>(stride) * rows,
                  upload_buffer_.data() + static_cast<std::size_t>(y) * stride);
  }
  upload_buffer_.clear();
  upload_buffer_.shrink_to_fit();
}

xcb_pixmap_t X11Server::Pixmap(art::PictureId id) {
  const int index = static_cast<int>(id);
  if (index < 0 || index >= art::kPictureCount) return 0;
  Uploaded& slot = pictures_[index];
  if (!slot.pixmap && slot.width == 0) Upload(id, slot);
  return slot.pixmap;
}

void X11Server::PictureSize(art::PictureId id, int* width, int* height) {
  *width = *height = 0;
  if (!Pixmap(id)) return;
  const Uploaded& slot = pictures_[static_cast<int>(id)];
  *width = slot.width;
  *height = slot.height;
}

void X11Server::CopyPicture(art::PictureId id, xcb_window_t window, int src_x, int src_y,
                            int width, int height, int dst_x, int dst_y) {
  const xcb_pixmap_t pixmap = Pixmap(id);
  if (!pixmap || width <= 0 || height <= 0) return;
  // Only what lies inside the picture is copied, and only that covers the window.
  const Uploaded& picture = pictures_[static_cast<int>(id)];
  const int left = std::max(src_x, 0), top = std::max(src_y, 0);
  const int right = std::min(src_x + width, picture.width);
  const int bottom = std::min(src_y + height, picture.height);
  if (right <= left || bottom <= top) return;
  Held copy = Drawing(Held::Kind::kCopy, window, pixmap, dst_x + left - src_x, dst_y + top - src_y,
                      right - left, bottom - top);
  copy.src_x = static_cast<std::int16_t>(left);
  copy.src_y = static_cast<std::int16_t>(top);
  Hold(copy);
}

void X11Server::UseForeground(std::uint32_t pixel) {
  if (gc_foreground_set_ && gc_foreground_ == pixel) return;
  xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &pixel);
  gc_foreground_ = pixel;
  gc_foreground_set_ = true;
}

X11Server::Held X11Server::Drawing(Held::Kind kind, xcb_window_t window, std::uint32_t value,
                                   int x, int y, int width, int height) {
  Held h{};
  h.kind = kind;
  h.window = window;
  h.value = value;
  h.x = static_cast<std::int16_t>(x);
  h.y = static_cast<std::int16_t>(y);
  h.width = static_cast<std::uint16_t>(width);
  h.height = static_cast<std::uint16_t>(height);
  return h;
}

void X11Server::FillRectangle(xcb_window_t window, Rgb rgb, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  Hold(Drawing(Held::Kind::kFill, window, PixelOf(rgb), x, y, width, height));
}

void X11Server::FillCircle(xcb_window_t window, Rgb rgb, int x, int y, int diameter) {
  if (diameter <= 0) return;
  Hold(Drawing(Held::Kind::kCircle, window, PixelOf(rgb), x, y, diameter, diameter));
}

void X11Server::SetShape(xcb_window_t window, const xcb_rectangle_t* rects, int count,
                         std::uint8_t ordering, bool quiet, std::uint32_t event_mask,
                         const std::vector<xcb_rectangle_t>* outside) {
  Held shape{};
  shape.kind = Held::Kind::kShape;
  shape.window = window;
  shape.value = event_mask;
  shape.rects = rects;
  shape.count = count;
  shape.ordering = ordering;
  shape.quiet = quiet;
  shape.outside = outside;
  Hold(shape);
}

void X11Server::Hold(const Held& request) {
  if (held_count_ == static_cast<int>(held_.size())) SendHeld();
  // An opaque rectangle hides every earlier drawing on the window that lies
  // wholly inside it. (A circle is not a rectangle; a cut in between changes
  // what shows, not what is drawn where the rectangle lies.)
  if (request.kind == Held::Kind::kCopy || request.kind == Held::Kind::kFill) {
    const int right = request.x + request.width, bottom = request.y + request.height;
    for (int i = 0; i < held_count_; ++i) {
      Held& h = held_[i];
      if (h.window != request.window || h.kind == Held::Kind::kShape) continue;
      if (h.x >= request.x && h.y >= request.y && h.x + h.width <= right &&
          h.y + h.height <= bottom)
        h.kind = Held::Kind::kCovered;
    }
  }
  held_[held_count_++] = request;
}

void X11Server::Send(const Held& h) {
  switch (h.kind) {
    case Held::Kind::kShape: {
      if (surface_ == Surface::kArgbInputShape) {
        CutInputShape(h);
        break;
      }
      // Exposures are made while the server carries out the shape request, so
      // with Expose out of the mask for that request the server drops them,
      // and them alone; the window paints itself whole after a quiet cut.
      if (h.quiet && (h.value & XCB_EVENT_MASK_EXPOSURE)) {
        int i = 0;
        while (i < quiet_count_ && quiet_[i].window != h.window) ++i;
        if (i == quiet_count_ && quiet_count_ < static_cast<int>(quiet_.size())) {
          SetEventMask(h.window, h.value & ~std::uint32_t{XCB_EVENT_MASK_EXPOSURE});
          quiet_[quiet_count_++] = Quiet{h.window, h.value, true};
        } else if (i < quiet_count_) {
          quiet_[i].cut_since_wait = true;
        }
      }
      xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, h.ordering,
                           h.window, 0, 0, static_cast<std::uint32_t>(h.count), h.rects);
      break;
    }
    case Held::Kind::kCopy:
      xcb_copy_area(connection_, h.value, h.window, GcFor(h.window, false, 0), h.src_x, h.src_y,
                    h.x, h.y, h.width, h.height);
      break;
    case Held::Kind::kFill: {
      const xcb_rectangle_t rect{h.x, h.y, h.width, h.height};
      xcb_poly_fill_rectangle(connection_, h.window, GcFor(h.window, true, h.value), 1, &rect);
      break;
    }
    case Held::Kind::kCircle: {
      // The circle's pixels at 1x, each a k x k square (the same pixels as
      // on every backend), in one request.
      const int k = scale_;
      xcb_rectangle_t rows[64];
      int count = 0;
      int y = h.y;
      for (const backend::CircleRow& row : backend::CircleRows(h.width / k)) {
        if (count == 64) break;
        if (row.right > row.left) {
          rows[count++] = xcb_rectangle_t{static_cast<std::int16_t>(h.x + row.left * k),
                                          static_cast<std::int16_t>(y),
                                          static_cast<std::uint16_t>((row.right - row.left) * k),
                                          static_cast<std::uint16_t>(k)};
        }
        y += k;
      }
      xcb_poly_fill_rectangle(connection_, h.window, GcFor(h.window, true, h.value),
                              static_cast<std::uint32_t>(count), rows);
      break;
    }
    case Held::Kind::kCovered:
      break;
  }
}

xcb_gcontext_t X11Server::GcFor(xcb_window_t window, bool fill, std::uint32_t pixel) {
  for (ClippedGc& c : clipped_) {
    if (c.window != window) continue;
    if (fill && !(c.foreground_set && c.foreground == pixel)) {
      xcb_change_gc(connection_, c.gc, XCB_GC_FOREGROUND, &pixel);
      c.foreground = pixel;
      c.foreground_set = true;
    }
    return c.gc;
  }
  if (fill) UseForeground(pixel);
  return gc_;
}

void X11Server::CutInputShape(const Held& cut) {
  // Clicks fall through outside the outline.
  xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, cut.ordering, cut.window,
                       0, 0, static_cast<std::uint32_t>(cut.count), cut.rects);
  // What lay outside the outline becomes transparent (pixel 0: no alpha) ...
  if (cut.outside && !cut.outside->empty()) {
    UseForeground(0);
    xcb_poly_fill_rectangle(connection_, cut.window, gc_,
                            static_cast<std::uint32_t>(cut.outside->size()), cut.outside->data());
  }
  // ... and stays so: what is drawn on the window from now on is cut to the outline.
  auto c = std::find_if(clipped_.begin(), clipped_.end(),
                        [&](const ClippedGc& g) { return g.window == cut.window; });
  if (c == clipped_.end()) {
    const xcb_gcontext_t gc = xcb_generate_id(connection_);
    const std::uint32_t values[] = {0};
    xcb_create_gc(connection_, gc, cut.window, XCB_GC_GRAPHICS_EXPOSURES, values);
    clipped_.push_back(ClippedGc{cut.window, gc, 0, false});
    c = clipped_.end() - 1;
  }
  xcb_set_clip_rectangles(connection_, cut.ordering, c->gc, 0, 0,
                          static_cast<std::uint32_t>(cut.count), cut.rects);
}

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
  SendHeld();
  for (const ClippedGc& c : clipped_) {
    if (c.window == window) xcb_free_gc(connection_, c.gc);
  }
  clipped_.erase(std::remove_if(clipped_.begin(), clipped_.end(),
                                [window](const ClippedGc& c) { return c.window == window; }),
                 clipped_.end());
  desktop_asks_.erase(std::remove_if(desktop_asks_.begin(), desktop_asks_.end(),
                                     [window](const DesktopAsks& a) { return a.window == window; }),
                      desktop_asks_.end());
  int kept = 0;
  for (int i = 0; i < quiet_count_; ++i) {
    if (quiet_[i].window != window) quiet_[kept++] = quiet_[i];
  }
  quiet_count_ = kept;
}

void X11Server::SendHeld() {
  // Counted afresh: nothing sent here holds anything.
  const int count = held_count_;
  held_count_ = 0;
  for (int i = 0; i < count; ++i) Send(held_[i]);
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
  // Under a compositor a window keeps its contents when covered; when it is
  // mapped, its box starts out transparent rather than as a copy of what
  // lay beneath, which would show round the outline where shapes are not
  // honoured.
  if (Argb()) {
    const std::uint32_t transparent[] = {0};
    xcb_change_window_attributes(connection_, window, XCB_CW_BACK_PIXEL, transparent);
    return;
  }
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE};
  xcb_change_window_attributes(connection_, window, XCB_CW_BACK_PIXMAP, values);
}

void X11Server::DropPointerCrossings(xcb_window_t window) {
  SendHeld();
  // The core events, then those of XInput 2.
  constexpr std::uint32_t kCrossings = XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
  const std::uint32_t mask = EventMask(window) & ~kCrossings;
  xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
  // Qt also watches the pointer crossing into the desktop; over a head re-cut
  // at every tick the desktop sees as many crossings.
  const std::uint32_t root_mask = EventMask(screen_->root) & ~kCrossings;
  xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &root_mask);
  if (!xinput_opcode_) return;
  // XIGetSelectedEvents and XISelectEvents, written out by hand: the
  // requests of the XInput extension that Qt uses on this connection.
  constexpr std::uint8_t kGetSelectedEvents = 60, kSelectEvents = 46;
  constexpr int kEnter = 7, kLeave = 8;
  std::uint8_t get[8] = {xinput_opcode_, kGetSelectedEvents, 2, 0};
  std::memcpy(get + 4, &window, 4);
  iovec parts[3] = {{}, {}, {get, sizeof get}};
  xcb_protocol_request_t get_request{1, nullptr, xinput_opcode_, 0};
  const unsigned int sequence = xcb_send_request(connection_, XCB_REQUEST_CHECKED, &parts[2], &get_request);
  xcb_generic_error_t* error = nullptr;
  auto* reply = static_cast<std::uint8_t*>(xcb_wait_for_reply(connection_, sequence, &error));
  std::free(error);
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
  parts[2] = {select.data(), select.size()};
  xcb_protocol_request_t select_request{1, nullptr, xinput_opcode_, 1};
  xcb_send_request(connection_, 0, &parts[2], &select_request);
}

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
  // picom (and compton before it) reads this, of the frame too (frame_watch.h);
  // mutter shadows no 32-bit window without a frame, KWin only what its
  // decoration frames. (xcompmgr -c shadows every window but the desktop.)
  const std::uint32_t no_shadow = 0;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom("_COMPTON_SHADOW"),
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
  if (!WindowManagerRuns()) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = net_wm_desktop_;
  event.data.data32[0] = 0xFFFFFFFFu;
  event.data.data32[1] = 1;  // from an application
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

bool X11Server::WindowManagerRuns() {
  auto cookie = xcb_get_property(connection_, 0, screen_->root, supporting_wm_check_,
                                 XCB_ATOM_WINDOW, 0, 1);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, cookie, nullptr);
  const bool runs = reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) == 4;
  std::free(reply);
  return runs;
}

void X11Server::SetAboveOnMapped(xcb_window_t window) {
  SendHeld();
  if (!WindowManagerRuns()) {
    AddNetWmStateToUnmapped(window, true, true);
    return;
  }
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = net_wm_state_;
  event.data.data32[0] = 1;  // _NET_WM_STATE_ADD
  event.data.data32[1] = above_;
  event.data.data32[2] = 0;
  event.data.data32[3] = 1;  // from an application
  xcb_send_event(connection_, 0, screen_->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
}

void X11Server::Flush() {
  SendHeld();
  xcb_flush(connection_);
}

}  // namespace brizel::platform::qt
