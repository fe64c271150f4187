// The outlines that go with the artwork: made from the committed outline
// masks by tools/make_outlines, written to outline_art_data.cpp.
#pragma once

#include <cstdint>

namespace brizel::shape {

// A rectangle in window pixels; right and bottom are exclusive.
struct OutlineRect {
  std::int32_t left, top, right, bottom;
};

struct ArtOutline {
  const OutlineRect* rects;  // banded: by top, then left
  int count;
  OutlineRect bound;
};

// Head frames 0..26 (frame = 3 * angle + blade phase).
extern const ArtOutline kHeadOutlines[27];
// The remote's three signal arcs, rows 0..10 (they come before the body's
// rectangles in the pressed-look outline).
extern const ArtOutline kRemoteArcs;

}  // namespace brizel::shape
