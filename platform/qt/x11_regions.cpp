/*
 * Turns left, top, right, bottom edges into scaled X rectangles with their bounding box and
 * ordering hint. ReadOutline leaves the output untouched when IsOutlineBlock refuses the block;
 * otherwise it refills it and lets IsYxBanded decide which ordering the finished list may claim.
 */
#include "platform/qt/x11_regions.h"

#include <xcb/shape.h>

#include <algorithm>

#include "backends/common/outline_cache.h"

namespace brizel::platform::qt {
namespace {

std::int16_t Coord(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}

}  // namespace

bool ReadOutline(const std::int32_t* rects, int count, PreparedOutline& out, int scale) {
  if (!backend::IsOutlineBlock(rects, count)) return false;

  out.rects.clear();
  out.rects.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::int32_t* r = rects + 4 * i;
    const std::int64_t k = scale;
    // Multiplied in 64 bits, so a large edge cannot overflow before Coord clamps it.
    const std::int64_t left = r[0] * k, top = r[1] * k, right = r[2] * k, bottom = r[3] * k;
    if (right <= left || bottom <= top) continue;
    const std::int16_t x = Coord(left), y = Coord(top);
    // Sizes come from the clamped edges, so they fit 16 bits: -5000 to 5000 at scale 8 is -40000
    // to 40000, kept as x -32768 and width 65535.
    out.rects.push_back(xcb_rectangle_t{
        x, y, static_cast<std::uint16_t>(std::clamp<std::int32_t>(Coord(right) - x, 0, UINT16_MAX)),
        static_cast<std::uint16_t>(std::clamp<std::int32_t>(Coord(bottom) - y, 0, UINT16_MAX))});
  }
  out.ordering = IsYxBanded(out.rects) ? XCB_CLIP_ORDERING_YX_BANDED : XCB_CLIP_ORDERING_UNSORTED;
  out.left = out.top = out.right = out.bottom = 0;
  for (std::size_t i = 0; i < out.rects.size(); ++i) {
    const xcb_rectangle_t& r = out.rects[i];
    const int right = r.x + r.width, bottom = r.y + r.height;
    // The first rectangle seeds the box; starting from zeros would stretch it to the origin.
    out.left = i == 0 ? r.x : std::min<int>(out.left, r.x);
    out.top = i == 0 ? r.y : std::min<int>(out.top, r.y);
    out.right = i == 0 ? right : std::max(out.right, right);
    out.bottom = i == 0 ? bottom : std::max(out.bottom, bottom);
  }
  return true;
}

// The server's own rule: bands sorted by top and not overlapping, the
// rectangles of a band of one height, sorted by left and not overlapping.
bool IsYxBanded(const std::vector<xcb_rectangle_t>& rects) {
  // Neighbours suffice, because a band's rectangles share one height; gaps are allowed, and an
  // empty list passes.
  for (std::size_t i = 1; i < rects.size(); ++i) {
    const xcb_rectangle_t& p = rects[i - 1];
    const xcb_rectangle_t& n = rects[i];
    if (n.y != p.y && n.y < p.y + static_cast<int>(p.height)) return false;
    if (n.y == p.y && (n.height != p.height || n.x < p.x + static_cast<int>(p.width))) return false;
  }
  return true;
}

}  // namespace brizel::platform::qt
