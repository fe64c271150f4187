// Twips and physical pixels at the run's scale k (platform/screen_scale.h),
// as every backend converts them: physical pixels = logical pixels x k.
#pragma once

#include <cmath>

#include "backends/common/twips_to_pixels.h"
#include "platform/twips.h"

namespace brizel::backends::common {

// A window's place: twips to the nearest physical pixel, so that a place read
// back (PhysicalToTwips) and set again lands on the same pixel.
inline int PlaceToPhysical(float twips, int scale) {
  return static_cast<int>(
      std::lround(static_cast<double>(twips) * scale / platform::kTwipsPerPixel));
}
// A size, or anything drawn: the logical pixels it covers, each k wide.
inline int SizeToPhysical(float twips, int scale) { return TwipsToPixels(twips) * scale; }
// Physical pixels back to twips (a fraction of a logical pixel stays).
inline float PhysicalToTwips(int pixels, int scale) {
  return static_cast<float>(static_cast<double>(pixels) * platform::kTwipsPerPixel / scale);
}
// A window's place in physical pixels as whole twips: the nearest whole
// number, which PlaceToPhysical takes back to the same pixel at every scale
// up to platform::kMaxScale (a physical pixel is at least 15 / 8 twips wide).
inline float PhysicalToWholeTwips(int pixels, int scale) {
  return static_cast<float>(
      std::nearbyint(static_cast<double>(pixels) * platform::kTwipsPerPixel / scale));
}

// A window's place on one axis as the fan last set it, and the physical
// pixel that gave. While the window stays on that pixel its place reads back
// exactly as it was set (a place between two pixels is not moved by a start
// and an exit); once something else has moved it, as the whole twips of the
// pixel it stands on.
class KeptPlace {
 public:
  KeptPlace(float twips, int scale) { Set(twips, scale); }
  // The pixel the window is to stand on.
  int Set(float twips, int scale) {
    twips_ = twips;
    scale_ = scale;
    pixel_ = PlaceToPhysical(twips, scale);
    return pixel_;
  }
  // At another scale the same pixel is another place.
  float At(int pixel, int scale) const {
    return pixel == pixel_ && scale == scale_ ? twips_ : PhysicalToWholeTwips(pixel, scale);
  }

 private:
  float twips_ = 0;
  int scale_ = 1;
  int pixel_ = 0;
};

}  // namespace brizel::backends::common
