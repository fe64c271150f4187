// The one whole-number scale k of a run: every window, picture, outline and
// control place is drawn k physical pixels to each logical pixel, so the fan
// stays crisp and of its own size beside text on a HiDPI screen. The fan's
// own code never sees k: it keeps 15 twips to the logical pixel, and the
// platform converts (physical pixels = logical pixels x k).
//
// Chosen once at start, in this order: "--scale N" on the command line, then
// BRIZEL_SCALE, then a toolkit's scale factor the user set, then the
// display's dots per inch as the nearest whole multiple of 96.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/twips.h"

namespace brizel::platform {

inline constexpr int kMaxScale = 8;

// The scale a text asks for: a number, rounded to the nearest whole one, in
// 1..kMaxScale; 0 for a text that is not such a number.
inline int ScaleFromText(const std::string& text) {
  if (text.empty()) return 0;
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(begin, &end);
  if (end == begin || *end != '\0' || errno != 0 || !std::isfinite(value)) return 0;
  const long k = std::lround(value);
  return k >= 1 && k <= kMaxScale ? static_cast<int>(k) : 0;
}

// The nearest whole multiple of 96 dots per inch, at least 1 (and at most kMaxScale).
inline int ScaleFromDpi(double dpi) {
  if (!(dpi > 0) || !std::isfinite(dpi)) return 1;
  const long k = std::lround(dpi / 96.0);
  return static_cast<int>(k < 1 ? 1 : k > kMaxScale ? kMaxScale : k);
}

// Takes every "--scale N" and "--scale=N" out of the arguments, so that N is
// never read as a colour. The N of the last one; 0 when there is none, or
// -1 when the last one gives no scale 1..kMaxScale.
inline int TakeScaleArgument(std::vector<std::string>& arguments) {
  int scale = 0;
  for (std::size_t i = 0; i < arguments.size();) {
    const std::string& a = arguments[i];
    if (a == "--scale") {
      const bool has_value = i + 1 < arguments.size();
      const int k = has_value ? ScaleFromText(arguments[i + 1]) : 0;
      scale = k > 0 ? k : -1;
      arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                      arguments.begin() + static_cast<std::ptrdiff_t>(i + (has_value ? 2 : 1)));
    } else if (a.rfind("--scale=", 0) == 0) {
      const int k = ScaleFromText(a.substr(8));
      scale = k > 0 ? k : -1;
      arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return scale;
}

// The scale of the run, from what TakeScaleArgument gave, the texts of
// BRIZEL_SCALE and of the toolkit's scale factor (null or empty when unset),
// and the display's dots per inch. A text that gives no scale is passed over.
inline int ChooseScale(int argument, const char* brizel_scale, const char* toolkit_factor,
                       double dpi) {
  if (argument > 0) return argument;
  if (brizel_scale && *brizel_scale) {
    if (const int k = ScaleFromText(brizel_scale)) return k;
  }
  if (toolkit_factor && *toolkit_factor) {
    if (const int k = ScaleFromText(toolkit_factor)) return k;
  }
  return ScaleFromDpi(dpi);
}

// --- converting with it ---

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
