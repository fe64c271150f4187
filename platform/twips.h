// Twips and pixels: 1440 twips to the inch, 15 to the pixel at 96 dpi.
#pragma once

#include <cmath>

namespace brizel::platform {

inline constexpr int kTwipsPerPixel = 15;

// A window place or size in twips to the nearest pixel.
inline int TwipsToPixels(float twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}
// A control's place: the pixel its twips round up to.
inline int ControlTwipsToPixels(float twips) {
  return static_cast<int>(std::ceil(static_cast<double>(twips) / kTwipsPerPixel - 1e-9));
}
inline float PixelsToTwips(int pixels) { return static_cast<float>(pixels * kTwipsPerPixel); }

}  // namespace brizel::platform
