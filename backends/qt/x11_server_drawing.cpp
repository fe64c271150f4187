// Drawing on the fan's windows and cutting them: fills, circles, outlines,
// each held until the next request to the server so that a tick's cut and
// copy go out in one write.
#include "backends/qt/x11_server.h"

#include <xcb/shape.h>

#include <algorithm>
#include <array>
#include <vector>

#include "backends/common/circle_rows.h"

namespace brizel::backends::qt {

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
void X11Server::FillRectangle(xcb_window_t window, platform::Rgb rgb, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  Hold(Drawing(Held::Kind::kFill, window, PixelOf(rgb), x, y, width, height));
}
void X11Server::FillCircle(xcb_window_t window, platform::Rgb rgb, int x, int y, int diameter) {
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
  if (held_count_ == static_cast<int>(held_.size())) SendHeld(Release::kAll);
  // A window that follows the frame clock is painted whole after each quiet
  // cut: what is held of it from before is never seen, and goes.
  if (request.kind == Held::Kind::kShape && request.quiet && frame_clock_.Follows(request.window)) {
    frame_clock_.NewFrame(request.window, FrameClock::Clock::now());
    int kept = 0;
    for (int i = 0; i < held_count_; ++i) {
      if (held_[i].window != request.window) held_[kept++] = held_[i];
    }
    held_count_ = kept;
  }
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
      if (Argb() && std::find(bounded_.begin(), bounded_.end(), h.window) == bounded_.end())
        bounded_.push_back(h.window);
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
      for (const backends::common::CircleRow& row : backends::common::CircleRows(h.width / k)) {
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
  // A window cut by its bounding shape before a compositor started is a
  // whole box again, now that what lies outside its outline is transparent.
  if (std::find(bounded_.begin(), bounded_.end(), cut.window) != bounded_.end()) {
    xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, cut.window, 0, 0, XCB_NONE);
    bounded_.erase(std::remove(bounded_.begin(), bounded_.end(), cut.window), bounded_.end());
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
  c->rects = cut.rects;
  c->count = cut.count;
  c->ordering = cut.ordering;
  for (const Framed& f : framed_) {
    if (f.window == cut.window) CutFrameInput(f, cut.rects, cut.count, cut.ordering);
  }
}
void X11Server::CutFrameInput(const Framed& f, const xcb_rectangle_t* rects, int count,
                              std::uint8_t ordering) {
  xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, ordering, f.frame, f.dx, f.dy,
                       static_cast<std::uint32_t>(count), rects);
}
void X11Server::SetFrame(xcb_window_t window, xcb_window_t frame) {
  SendHeld();
  framed_.erase(std::remove_if(framed_.begin(), framed_.end(),
                               [window](const Framed& f) { return f.window == window; }),
                framed_.end());
  // Kept whatever the surface: a compositor that starts later brings the
  // input shape back.
  if (!frame) return;
  xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, window, frame, 0, 0), nullptr);
  if (!at) return;
  const Framed f{window, frame, at->dst_x, at->dst_y};
  std::free(at);
  framed_.push_back(f);
  if (surface_ != Surface::kArgbInputShape) return;
  for (const ClippedGc& c : clipped_) {
    if (c.window == window && c.rects) CutFrameInput(f, c.rects, c.count, c.ordering);
  }
}
void X11Server::SendHeld() { SendHeld(Release::kOthers); }
void X11Server::SendHeld(Release release) {
  if (held_count_ == 0) return;
  // Counted afresh: nothing sent here holds anything.
  const int count = held_count_;
  held_count_ = 0;
  std::array<Held, 16> batch;
  std::copy_n(held_.begin(), count, batch.begin());
  // The time matters only to windows that follow a frame clock.
  const auto now = follow_frames_ ? FrameClock::Clock::now() : FrameClock::Clock::time_point{};
  bool kept = false;
  for (int i = 0; i < count; ++i) {
    const Held& h = batch[i];
    if (h.kind == Held::Kind::kCovered) continue;
    const bool followed = frame_clock_.Follows(h.window);
    // Between the loop's waits a frame may be half drawn: its window's
    // requests wait for the loop, and for the frame before to be drawn.
    if (followed && (release == Release::kOthers ||
                     (release == Release::kFrames && frame_clock_.Waiting(h.window, now)))) {
      held_[held_count_++] = h;  // until its last frame is drawn
      kept = true;
      continue;
    }
    bool first = true, last = true;
    if (followed) {
      for (int j = 0; j < i; ++j) first = first && batch[j].window != h.window;
      for (int j = i + 1; j < count; ++j) last = last && batch[j].window != h.window;
      if (first) frame_clock_.BeginFrame(h.window);
    }
    Send(h);
    if (followed && last) frame_clock_.EndFrame(h.window, now);
  }
  // The loop wakes when a kept frame is due, should nothing else wake it
  // (the fan stopped, or the next step does not come); never for nothing.
  if (release == Release::kOthers) return;
  if (!kept) {
    overdue_.stop();
  } else if (!overdue_.isActive()) {
    overdue_.start(std::max(1, frame_clock_.MsUntilOverdue(now)));
  }
}

}  // namespace brizel::backends::qt
