// Twips, the unit of every place and size the interfaces speak in: 1440 to
// the inch, 15 to the (logical) pixel at 96 dpi. The backends convert
// (backends/common/twips_to_pixels.h).
#pragma once

namespace brizel::platform {

inline constexpr int kTwipsPerPixel = 15;

}  // namespace brizel::platform
