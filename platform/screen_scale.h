// The one whole-number scale k of a run: every window, picture, outline and
// control place is drawn k physical pixels to each logical pixel, so the fan
// stays crisp and of its own size beside text on a HiDPI screen. The fan's
// own code never sees k: it keeps 15 twips to the logical pixel, and the
// platform converts (physical pixels = logical pixels x k).
//
// Chosen once at start, by the start-up (app/scale_choice.h), which tells
// the backend; converting with it is the same on every backend.
#pragma once

#include <cmath>

#include "platform/twips.h"

namespace brizel::platform {

// The largest scale.
inline constexpr int kMaxScale = 8;

// A window's place: twips to the nearest physical pixel, so that a place read
// back (PhysicalToTwips) and set again lands on the same pixel.
inline int PlaceToPhysical(float twips, int scale) {
  return static_cast<int>(std::lround(static_cast<double>(twips) * scale / kTwipsPerPixel));
}
// A size, or anything drawn: the logical pixels it covers, each k wide.
inline int SizeToPhysical(float twips, int scale) { return TwipsToPixels(twips) * scale; }
// Physical pixels back to twips (a fraction of a logical pixel stays).
inline float PhysicalToTwips(int pixels, int scale) {
  return static_cast<float>(static_cast<double>(pixels) * kTwipsPerPixel / scale);
}
// A window's place in physical pixels as whole twips: the nearest whole
// number, which PlaceToPhysical takes back to the same pixel at every scale
// up to kMaxScale (a physical pixel is at least 15 / 8 twips wide).
inline float PhysicalToWholeTwips(int pixels, int scale) {
  return static_cast<float>(std::nearbyint(static_cast<double>(pixels) * kTwipsPerPixel / scale));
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

}  // namespace brizel::platform
