// Twips and logical pixels, as every backend converts them: 15 twips to the
// pixel (platform::kTwipsPerPixel).
#pragma once

#include <cmath>

#include "platform/twips.h"

namespace brizel::backends::common {

// A window place or size in twips to the nearest pixel.
inline int TwipsToPixels(float twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / platform::kTwipsPerPixel));
}
// A control's place: the pixel its twips round up to.
inline int ControlTwipsToPixels(float twips) {
  return static_cast<int>(
      std::ceil(static_cast<double>(twips) / platform::kTwipsPerPixel - 1e-9));
}
inline float PixelsToTwips(int pixels) {
  return static_cast<float>(pixels * platform::kTwipsPerPixel);
}

}  // namespace brizel::backends::common
