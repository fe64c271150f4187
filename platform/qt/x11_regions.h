// Outlines in the Win32 region-data layout, turned into X rectangle lists.
//
// Brizel hands the same few constant blocks over and over (one per outline
// slot, at every spin tick), so each block is turned into its rectangle list
// once and kept; the handle of a region is its prepared list.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace brizel::platform::qt {

struct PreparedRegion {
  std::vector<std::int32_t> words;  // the block as it was given, to tell a changed block
  std::vector<xcb_rectangle_t> rects;
  std::uint8_t ordering = 0;  // XCB_CLIP_ORDERING_*: YX-banded when the block is
  // The box around the rectangles (left, top, right, bottom; empty for none).
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Reads a block (32-byte header, then nCount rectangles of left, top, right,
// bottom); false for a block that is not one. Empty rectangles are left out.
bool ReadRegionData(const std::int32_t* words, int byte_count, PreparedRegion& out);

// True when the rectangles are in the X server's YX-banded order.
bool IsYxBanded(const std::vector<xcb_rectangle_t>& rects);

class RegionCache {
 public:
  // The prepared region for the block, made the first time it is seen (or
  // when its words changed); null for a block that is not one.
  const PreparedRegion* Prepare(const std::int32_t* words, int byte_count);

 private:
  struct Entry {
    const std::int32_t* source;
    std::unique_ptr<PreparedRegion> region;
  };
  std::vector<Entry> entries_;
};

}  // namespace brizel::platform::qt
