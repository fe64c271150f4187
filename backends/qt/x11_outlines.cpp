/*
 * Turns blocks of rectangle edges into the lists the X SHAPE requests take, and works out the
 * reverse, the part of a window they leave free. ReadOutline fills a PreparedOutline with scaled
 * rectangles, the ordering they may be declared with and their bounding box. Outside later reads
 * those rectangles and keeps its result for each size, so they must be filled before it is first
 * called and stay unchanged after.
 */
#include "backends/qt/x11_outlines.h"

#include <xcb/shape.h>

#include <algorithm>

#include "backends/common/outline_cache.h"

namespace brizel::backends::qt {
namespace {

std::int16_t Coord(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}

}  // namespace

bool ReadOutline(const std::int32_t* rects, int count, PreparedOutline& out, int scale) {
  if (!backends::common::IsOutlineBlock(rects, count)) return false;

  out.rects.clear();
  out.rects.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::int32_t* r = rects + 4 * i;
    const std::int64_t k = scale;
    // Multiplied in 64 bits, since a 32-bit edge times the scale can overflow before Coord clamps
    // it.
    const std::int64_t left = r[0] * k, top = r[1] * k, right = r[2] * k, bottom = r[3] * k;
    if (right <= left || bottom <= top) continue;
    const std::int16_t x = Coord(left), y = Coord(top);
    // The edges are clamped, not the width, so a visible edge stays in place: left -40000 and
    // right 100 give x -32768 and width 32868, which still ends at 100.
    out.rects.push_back(xcb_rectangle_t{
        x, y, static_cast<std::uint16_t>(std::clamp<std::int32_t>(Coord(right) - x, 0, UINT16_MAX)),
        static_cast<std::uint16_t>(std::clamp<std::int32_t>(Coord(bottom) - y, 0, UINT16_MAX))});
  }
  // Tested on the finished list, as declaring a false order to the server can fail the request;
  // unsorted holds for any list.
  out.ordering = IsYxBanded(out.rects) ? XCB_CLIP_ORDERING_YX_BANDED : XCB_CLIP_ORDERING_UNSORTED;
  out.left = out.top = out.right = out.bottom = 0;
  for (std::size_t i = 0; i < out.rects.size(); ++i) {
    const xcb_rectangle_t& r = out.rects[i];
    const int right = r.x + r.width, bottom = r.y + r.height;
    // The first rectangle sets the box; starting from the zeros would stretch a lone rectangle at
    // 10..20 to 0..20.
    out.left = i == 0 ? r.x : std::min<int>(out.left, r.x);
    out.top = i == 0 ? r.y : std::min<int>(out.top, r.y);
    out.right = i == 0 ? right : std::max(out.right, right);
    out.bottom = i == 0 ? bottom : std::max(out.bottom, bottom);
  }
  return true;
}

// For a 10 x 4 window and one rectangle at (3, 1) sized 4 x 2, the result is (0, 0, 10, 1), (0, 1,
// 3, 2), (7, 1, 3, 2) and (0, 3, 10, 1), each as x, y, width, height. The method is const but adds
// to outside_, so calls from several threads would need a lock.
const std::vector<xcb_rectangle_t>& PreparedOutline::Outside(int width, int height) const {
  for (const Outer& o : outside_) {
    if (o.width == width && o.height == height) return o.rects;
  }
  // Kept under the size asked, so that the same size finds it again.
  const int asked_width = width, asked_height = height;
  width = std::clamp(width, 0, static_cast<int>(INT16_MAX));
  height = std::clamp(height, 0, static_cast<int>(INT16_MAX));
  // Row by row: which pixels the rectangles cover, then the runs not covered;
  // a row whose runs are those of the row above joins its band.
  std::vector<bool> covered(static_cast<std::size_t>(width));
  std::vector<xcb_rectangle_t> out, row_runs, band_runs;
  auto close_band = [&] { out.insert(out.end(), band_runs.begin(), band_runs.end()); };
  for (int y = 0; y < height; ++y) {
    std::fill(covered.begin(), covered.end(), false);
    for (const xcb_rectangle_t& r : rects) {
      if (y < r.y || y >= r.y + r.height) continue;
      for (int x = std::max<int>(r.x, 0); x < std::min(r.x + r.width, width); ++x) covered[x] = true;
    }
    row_runs.clear();
    for (int x = 0; x < width;) {
      if (covered[x]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && !covered[x]) ++x;
      row_runs.push_back(xcb_rectangle_t{static_cast<std::int16_t>(start), static_cast<std::int16_t>(y),
                                         static_cast<std::uint16_t>(x - start), 1});
    }
    // Only x and width are compared, as the rows differ in y. A fully covered row leaves no runs,
    // so the row after it starts a new band.
    const bool same = !band_runs.empty() && row_runs.size() == band_runs.size() &&
                      std::equal(row_runs.begin(), row_runs.end(), band_runs.begin(),
                                 [](const xcb_rectangle_t& a, const xcb_rectangle_t& b) {
                                   return a.x == b.x && a.width == b.width;
                                 }) &&
                      band_runs[0].y + band_runs[0].height == y;
    if (same) {
      for (xcb_rectangle_t& r : band_runs) ++r.height;
    } else {
      close_band();
      band_runs = row_runs;
    }
  }
  // The last band has no differing row after it to close it.
  close_band();
  outside_.push_back(Outer{asked_width, asked_height, std::move(out)});
  return outside_.back().rects;
}

// The server's own rule: bands sorted by top and not overlapping, the
// rectangles of a band of one height, sorted by left and not overlapping.
bool IsYxBanded(const std::vector<xcb_rectangle_t>& rects) {
  // Comparing neighbours is enough, because order and height carry along the list. After (0, 0)
  // sized 10 x 5, the next may start at y 5 or lower down, or at y 0 with x from 10 and height 5.
  // Lists of none or one pass.
  for (std::size_t i = 1; i < rects.size(); ++i) {
    const xcb_rectangle_t& p = rects[i - 1];
    const xcb_rectangle_t& n = rects[i];
    if (n.y != p.y && n.y < p.y + static_cast<int>(p.height)) return false;
    if (n.y == p.y && (n.height != p.height || n.x < p.x + static_cast<int>(p.width))) return false;
  }
  return true;
}

}  // namespace brizel::backends::qt
