// Helpers shared by the art tests: colours, masks of pictures, rectangles.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "art/xpm.h"
#include "tools/outline/banding.h"

namespace brizel::art_test {

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
         static_cast<std::uint32_t>(b);
}

// The pixels of `image` in rows [top, bottom) that satisfy `pick`, banded.
inline std::vector<outline::Rect> BandedPixels(const art::Image& image, int top, int bottom,
                                               const std::function<bool(std::uint32_t)>& pick) {
  outline::Mask mask{image.width, image.height,
                     std::vector<bool>(static_cast<std::size_t>(image.width) * image.height)};
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width; ++x)
      mask.inside[static_cast<std::size_t>(y) * image.width + x] = pick(image.At(x, y));
  return outline::Band(mask);
}

inline bool InRects(const std::vector<outline::Rect>& rects, int x, int y) {
  for (const auto& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

// Rectangles cut to the columns [0, width).
inline std::vector<outline::Rect> ClipToWidth(std::vector<outline::Rect> rects, int width) {
  for (auto& r : rects) r.right = std::min(r.right, width);
  return rects;
}

inline std::set<std::uint32_t> Colours(const art::Image& image) {
  return {image.argb.begin(), image.argb.end()};
}

}  // namespace brizel::art_test
