// The pixels of a filled circle (the remote's lamps), row by row: one rule
// for every backend, so that a lamp is the same pixels on each, and at a
// scale k each of those pixels a k x k square, as every picture of the fan.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/common/twips_to_pixels.h"

namespace brizel::backends::common {

// A filled circle in a box (twips): its diameter is the box's height, centred.
struct CirclePixels {
  int left, top, diameter;
};
inline CirclePixels CircleInBox(float left, float top, float width, float height) {
  const int diameter = TwipsToPixels(height);
  const double centre_left = (left + (width - height) / 2.0) / platform::kTwipsPerPixel;
  return {static_cast<int>(std::lround(centre_left)), TwipsToPixels(top), diameter};
}

// The pixels [left, right) of one row of the circle's box.
struct CircleRow {
  int left, right;
  friend bool operator==(const CircleRow&, const CircleRow&) = default;
};

// The rows of a filled circle `diameter` pixels across, top to bottom: a
// pixel is inside when its middle lies within the circle.
inline std::vector<CircleRow> CircleRows(int diameter) {
  std::vector<CircleRow> rows;
  if (diameter <= 0) return rows;
  const double r = diameter / 2.0;
  for (int y = 0; y < diameter; ++y) {
    const double dy = y + 0.5 - r;
    const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
    // Pixels whose middle x + 0.5 lies within r - half .. r + half.
    const int left = static_cast<int>(std::ceil(r - half - 0.5));
    const int right = static_cast<int>(std::floor(r + half - 0.5)) + 1;
    rows.push_back(left < right ? CircleRow{left, right} : CircleRow{0, 0});
  }
  return rows;
}

}  // namespace brizel::backends::common
