// The system's own region of an outline slot, made from the slot's
// rectangles and bound in the region-data layout ExtCreateRegion takes,
// every edge multiplied by `k`: what a window cut to the slot should show.
#pragma once

#include "backends/win32/windows_api.h"

#include <cstring>
#include <vector>

#include "app/rgn_data.h"

namespace brizel::win32test {

inline HRGN SlotRegionOf(const app::RGN_DATA& slot, int k = 1) {
  const auto n = static_cast<std::size_t>(slot.nCount);
  std::vector<unsigned char> block(sizeof(RGNDATAHEADER) + sizeof(RECT) * n);
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(n);
  header.nRgnSize = static_cast<DWORD>(sizeof(RECT) * n);
  header.rcBound = RECT{slot.bound[0], slot.bound[1], slot.bound[2], slot.bound[3]};
  std::memcpy(block.data(), &header, sizeof header);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t* r = slot.rect(static_cast<int>(i));
    const RECT rect{r[0], r[1], r[2], r[3]};
    std::memcpy(block.data() + sizeof header + sizeof(RECT) * i, &rect, sizeof rect);
  }
  const auto scale = static_cast<FLOAT>(k);
  const XFORM transform{scale, 0, 0, scale, 0, 0};
  return ExtCreateRegion(&transform, static_cast<DWORD>(block.size()),
                         reinterpret_cast<const RGNDATA*>(block.data()));
}

}  // namespace brizel::win32test
