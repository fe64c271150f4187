// One window outline of the outline table RGN: up to 124 rectangles in
// window pixels, and the box the pictures' outline data gives around them.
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
  std::int32_t nCount;  // rectangles in use
  // Left, top, right, bottom around the rectangles, as stored with the
  // outline (it neither adds to the outline nor clips it).
  std::int32_t bound[4];
  // nCount rectangles (left, top, right, bottom; right and bottom
  // exclusive), banded: by top, then left; the rest 0.
  std::int32_t rects[4 * kMaxRects];

  const std::int32_t* rect(int i) const { return &rects[4 * i]; }
};

}  // namespace brizel::app
