// Native regions for Brizel's outlines.
//
// Each block of rectangles is turned into a GDI region once (a region-data
// block for ExtCreateRegion; backends::common::OutlineCache keeps it) and every later
// request gets a copy of it (CombineRgn RGN_COPY): SetWindowRgn takes
// ownership of the region it is given, so each cut needs a region of its own,
// but no cut has to read rectangles again. Nothing here allocates once a
// block is known.
#pragma once

#include "backends/win32/windows_api.h"

#include <cstdint>

#include "backends/common/outline_cache.h"

namespace brizel::backends::win32 {

class OutlineRegions {
 public:
  // Every edge of a block's rectangles is multiplied by `scale`.
  explicit OutlineRegions(int scale = 1) : scale_(scale < 1 ? 1 : scale) {}

  // A new region of `count` rectangles (left, top, right, bottom each),
  // owned by the caller; null for a negative count, none given for a
  // positive one, or when the system refuses.
  HRGN Create(const std::int32_t* rects, int count);
  // From now on every edge is multiplied by `scale`; the regions made so far go.
  void SetScale(int scale);

  // The fan was handed `region`, made of the block `rects`: a window cut to
  // it keeps the block, to be cut again at another scale.
  void NoteHanded(HRGN region, const std::int32_t* rects, int count) {
    handed_ = region;
    handed_rects_ = rects;
    handed_count_ = count;
  }
  // The block the region handed last was made of, when `region` is that one;
  // else null.
  const std::int32_t* BlockOf(HRGN region, int* count) const {
    if (!region || region != handed_) return nullptr;
    *count = handed_count_;
    return handed_rects_;
  }

 private:
  struct Prepared {
    explicit Prepared(HRGN region) : region(region) {}
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared() { DeleteObject(region); }
    HRGN region;
  };
  int scale_;
  backends::common::OutlineCache<Prepared> prepared_;
  HRGN handed_ = nullptr;
  const std::int32_t* handed_rects_ = nullptr;
  int handed_count_ = 0;
};

}  // namespace brizel::backends::win32
