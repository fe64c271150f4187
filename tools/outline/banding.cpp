/*
 * Converts a mask to banded rectangles, checks that order, and finds a bounding box. Both Band and
 * IsBanded compare whole rows of half-open spans, so equal span lists mean rows of the same shape.
 */
#include "banding.h"

#include <algorithm>
#include <utility>

namespace brizel::outline {
namespace {

using Spans = std::vector<std::pair<int, int>>;  // [left, right)

Spans RowSpans(const Mask& mask, int y) {
  Spans spans;
  for (int x = 0; x < mask.width;) {
    if (!mask.At(x, y)) {
      ++x;
      continue;
    }
    const int start = x;
    while (x < mask.width && mask.At(x, y)) ++x;
    spans.emplace_back(start, x);
  }
  return spans;
}

}  // namespace

std::vector<Rect> Band(const Mask& mask) {
  std::vector<Rect> rects;
  for (int y = 0; y < mask.height;) {
    const Spans spans = RowSpans(mask, y);
    // The band grows while the next row has identical spans. An empty row has no spans, so a run
    // of them is skipped as a band that adds no rectangles.
    int end = y + 1;
    while (end < mask.height && RowSpans(mask, end) == spans) ++end;
    for (const auto& [left, right] : spans) rects.push_back({left, y, right, end});
    y = end;
  }
  return rects;
}

bool IsBanded(const std::vector<Rect>& rects) {
  Spans previous_spans;
  int previous_bottom = -1;
  // Each pass takes one band, the rectangles sharing a top, and jumps past it; an empty list
  // passes.
  for (std::size_t i = 0; i < rects.size();) {
    const int top = rects[i].top, bottom = rects[i].bottom;
    if (top >= bottom || top < previous_bottom) return false;
    Spans spans;
    std::size_t j = i;
    for (; j < rects.size() && rects[j].top == top; ++j) {
      const Rect& r = rects[j];
      if (r.bottom != bottom || r.left >= r.right) return false;
      // Right is exclusive, so spans 0..3 and 3..5 touch and must have been one span.
      if (!spans.empty() && r.left <= spans.back().second) return false;  // overlap or touch
      spans.emplace_back(r.left, r.right);
    }
    // Equal spans are allowed when a gap separates the bands; without one, they should have been
    // merged.
    if (top == previous_bottom && spans == previous_spans) return false;
    previous_spans = std::move(spans);
    previous_bottom = bottom;
    i = j;
  }
  return true;
}

Rect BoundOf(const std::vector<Rect>& rects) {
  // The box starts from the first rectangle rather than from zeros, which would pull its left and
  // top to 0.
  if (rects.empty()) return {0, 0, 0, 0};
  Rect bound = rects.front();
  for (const Rect& r : rects) {
    bound.left = std::min(bound.left, r.left);
    bound.top = std::min(bound.top, r.top);
    bound.right = std::max(bound.right, r.right);
    bound.bottom = std::max(bound.bottom, r.bottom);
  }
  return bound;
}

}  // namespace brizel::outline
