// Turning a pixel mask into a window outline: a union of rectangles in
// banded order, the form window regions are stored in.
#pragma once

#include <cstdint>
#include <vector>

namespace brizel::outline {

struct Rect {
  std::int32_t left, top, right, bottom;  // right and bottom exclusive
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A mask of width x height pixels, row by row; true is inside the outline.
struct Mask {
  int width = 0, height = 0;
  std::vector<bool> inside;
  bool At(int x, int y) const { return inside[static_cast<std::size_t>(y) * width + x]; }
};

// The mask as banded rectangles: each row's maximal runs of inside pixels
// (so no two touch), rows with the same runs merged into one band, sorted by
// top and then by left.
std::vector<Rect> Band(const Mask& mask);

// Whether `rects` is in banded order: sorted by top then left, the
// rectangles of a band share top and bottom, bands do not overlap, a band's
// rectangles neither overlap nor touch, and no two adjacent bands (one
// ending where the next begins) have the same spans.
bool IsBanded(const std::vector<Rect>& rects);

// The tight bounding box of `rects` (all zero when empty).
Rect BoundOf(const std::vector<Rect>& rects);

}  // namespace brizel::outline
