/*
 * Turns pictures into outlines by testing each pixel against one exact colour, collecting the
 * answers in a Mask and handing that to Band. The bounds of a head frame are the exception: they
 * come from the frame number alone, not from the mask.
 */
#include "tools/outline/art_outlines.h"

#include "art/head_mask.xpm"

namespace brizel::outline {
namespace {

constexpr std::uint32_t kMaskInside = 0xFFFFFFFFu;
constexpr std::uint32_t kRemoteKey = 0xFF0000FFu;
constexpr int kCell = 35;

}  // namespace

const art::Image& HeadMaskImage() {
  static const art::Image image = art::DecodeXpm(head_mask_xpm);
  return image;
}

std::vector<Rect> HeadFrameOutline(const art::Image& head_mask, int frame) {
  // Frames run down the phases first: frame 14 is angle 4, phase 2, so its cell starts at (140,
  // 70).
  const int x0 = kCell * (frame / 3), y0 = kCell * (frame % 3);
  Mask mask{kCell, kCell, std::vector<bool>(kCell * kCell)};
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x)
      mask.inside[static_cast<std::size_t>(y) * kCell + x] = head_mask.At(x0 + x, y0 + y) == kMaskInside;
  return Band(mask);
}

Rect HeadFrameBound(int frame) {
  const int angle = frame / 3;
  // Angle 2 gives 1..30, angle 4 the full 1..34, and angle 6 gives 5..34.
  const int left = angle <= 4 ? 1 : 1 + 2 * (angle - 4);
  const int right = angle <= 4 ? 26 + 2 * angle : 34;
  const bool top_zero = frame == 11 || frame == 13 || frame == 14 || frame == 17;
  return {left, top_zero ? 0 : 1, right, 34};
}

std::vector<Rect> RemoteArcOutline(const art::Image& remote_pressed) {
  Mask mask{remote_pressed.width, kArcRows,
            std::vector<bool>(static_cast<std::size_t>(remote_pressed.width) * kArcRows)};
  // A picture with fewer rows leaves the rest of the mask false, which is outside.
  for (int y = 0; y < kArcRows && y < remote_pressed.height; ++y)
    for (int x = 0; x < remote_pressed.width; ++x)
      mask.inside[static_cast<std::size_t>(y) * mask.width + x] = remote_pressed.At(x, y) != kRemoteKey;
  return Band(mask);
}

}  // namespace brizel::outline
