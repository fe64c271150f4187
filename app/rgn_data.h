// One window outline in the Win32 region-data layout: a 32-byte header
// followed by up to 124 rectangles, as 504 signed 32-bit words.
#pragma once

#include <cstdint>

namespace brizel::app {

inline constexpr int kSlotCount = 32;
inline constexpr int kMaxRects = 124;

// Slots: 0..26 head frames, 27/28 remote at rest and with its signal arcs,
// 29/30/31 base with the pole low, mid and high.
inline constexpr int kSlotRemote = 27;
inline constexpr int kSlotRemoteSignal = 28;
inline constexpr int kSlotBaseLow = 29;
inline constexpr int kSlotBaseMid = 30;
inline constexpr int kSlotBaseHigh = 31;

struct RGN_DATA {
  // [0] dwSize 32, [1] iType 1 (RDH_RECTANGLES), [2] nCount, [3] nRgnSize
  // 16 * nCount, [4..7] rcBound, then nCount rectangles (left, top, right,
  // bottom), the rest 0.
  std::int32_t words[8 + 4 * kMaxRects];

  std::int32_t dwSize() const { return words[0]; }
  std::int32_t nCount() const { return words[2]; }
  std::int32_t nRgnSize() const { return words[3]; }
  const std::int32_t* rect(int i) const { return &words[8 + 4 * i]; }
};

}  // namespace brizel::app
