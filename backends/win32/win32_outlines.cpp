/*
 * Makes window regions from blocks of rectangles at a whole-number scale. Create looks the block
 * up in the cache, has BuildRegion make it the first time, and returns a copy while the cache
 * keeps the prepared one. The cached regions hold scaled edges, so SetScale must empty the cache
 * whenever the scale changes.
 */
#include "backends/win32/win32_outlines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace brizel::backends::win32 {
namespace {

// The rectangles in the region-data layout: a header with their count and
// their bounding box, then the rectangles.
HRGN BuildRegion(const std::int32_t* rects, int count, int scale) {
  const std::size_t n = static_cast<std::size_t>(count);
  std::vector<unsigned char> block(sizeof(RGNDATAHEADER) + sizeof(RECT) * n);
  RECT bound{0, 0, 0, 0};
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t* r = rects + 4 * i;
    const RECT rect{r[0], r[1], r[2], r[3]};
    std::memcpy(block.data() + sizeof(RGNDATAHEADER) + sizeof(RECT) * i, &rect, sizeof rect);
    // An empty rectangle stays in the data but must not stretch the bounding box.
    if (rect.right <= rect.left || rect.bottom <= rect.top) continue;
    if (bound.right <= bound.left) bound = rect;
    bound = RECT{std::min(bound.left, rect.left), std::min(bound.top, rect.top),
                 std::max(bound.right, rect.right), std::max(bound.bottom, rect.bottom)};
  }
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(n);
  header.nRgnSize = static_cast<DWORD>(sizeof(RECT) * n);
  header.rcBound = bound;
  std::memcpy(block.data(), &header, sizeof header);
  // A whole-number scale maps each rectangle onto one k times its size.
  const auto k = static_cast<FLOAT>(scale);
  // At scale 3 the rectangle 1, 2, 5, 4 becomes 3, 6, 15, 12; nothing is shifted.
  const XFORM transform{k, 0.0f, 0.0f, k, 0.0f, 0.0f};
  return ExtCreateRegion(&transform, static_cast<DWORD>(block.size()),
                         reinterpret_cast<const RGNDATA*>(block.data()));
}

}  // namespace

void OutlineRegions::SetScale(int scale) {
  scale = scale < 1 ? 1 : scale;
  if (scale == scale_) return;
  prepared_.Clear();
  scale_ = scale;
}

HRGN OutlineRegions::Create(const std::int32_t* rects, int count) {
  const Prepared* prepared = prepared_.Get(rects, count, [this](const std::int32_t* r, int n) {
    HRGN built = BuildRegion(r, n, scale_);
    return built ? std::make_unique<Prepared>(built) : nullptr;
  });
  if (!prepared) return nullptr;
  // CombineRgn needs an existing region to write into, so an empty one is made first.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  if (!copy) return nullptr;
  if (CombineRgn(copy, prepared->region, nullptr, RGN_COPY) == ERROR) {
    DeleteObject(copy);
    return nullptr;
  }
  return copy;
}

}  // namespace brizel::backends::win32
