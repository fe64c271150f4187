// Outlines, turned into X rectangle lists.
//
// Brizel hands the same few constant blocks of rectangles over and over (one
// per outline slot, at every spin tick), so each block is turned into its X
// rectangle list once and kept (backends::common::OutlineCache); the handle of an
// outline is its prepared list.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace brizel::backends::qt {

struct PreparedOutline {
  std::vector<xcb_rectangle_t> rects;
  std::uint8_t ordering = 0;  // XCB_CLIP_ORDERING_*: YX-banded when the block is
  // The box around the rectangles (left, top, right, bottom; empty for none).
  int left = 0, top = 0, right = 0, bottom = 0;

  // The pixels of a width x height window outside the rectangles, as
  // YX-banded rectangles; worked out once for each size asked.
  const std::vector<xcb_rectangle_t>& Outside(int width, int height) const;

 private:
  struct Outer {
    int width, height;
    std::vector<xcb_rectangle_t> rects;
  };
  // A deque: a held cut points at its rectangles while another size is added.
  mutable std::deque<Outer> outside_;
};

// Reads `count` rectangles (left, top, right, bottom each); false for a
// negative count, or none given for a positive one. Empty rectangles are
// left out. Every edge is multiplied by `scale`, so the outline covers the
// same logical pixels at every scale.
bool ReadOutline(const std::int32_t* rects, int count, PreparedOutline& out, int scale = 1);

// True when the rectangles are in the X server's YX-banded order.
bool IsYxBanded(const std::vector<xcb_rectangle_t>& rects);

}  // namespace brizel::backends::qt
