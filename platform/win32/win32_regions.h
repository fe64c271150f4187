// Native regions for Brizel's outlines.
//
// The blocks of rectangles never change, so each is turned into a GDI region
// once (a region-data block for ExtCreateRegion with the identity transform)
// and every later request gets
// a copy of it (CombineRgn RGN_COPY): SetWindowRgn takes ownership of the
// region it is given, so each cut needs a region of its own, but no cut has
// to parse rectangles again. Nothing here allocates once a block is known.
#pragma once

#include "platform/win32/windows_api.h"

#include <array>
#include <cstdint>

namespace brizel::platform::win32 {

class RegionCache {
 public:
  // Every edge of a block's rectangles is multiplied by `scale`.
  explicit RegionCache(int scale = 1) : scale_(scale < 1 ? 1 : scale) {}
  RegionCache(const RegionCache&) = delete;
  RegionCache& operator=(const RegionCache&) = delete;
  ~RegionCache();

  // A new region of `count` rectangles (left, top, right, bottom each),
  // owned by the caller; null for a negative count, none given for a
  // positive one, or when the system refuses.
  HRGN Create(const std::int32_t* rects, int count);
  // From now on every edge is multiplied by `scale`; the regions made so far go.
  void SetScale(int scale);

 private:
  struct Entry {
    const std::int32_t* rects = nullptr;
    int count = 0;
    HRGN prepared = nullptr;
  };
  // Brizel has 32 outline slots; a block beyond this many is built afresh
  // on each request instead of being kept.
  int scale_;
  std::array<Entry, 64> entries_{};
  int count_ = 0;
};

}  // namespace brizel::platform::win32
