// The one whole-number scale k of a run: every window, picture, outline and
// control place is drawn k physical pixels to each logical pixel, so the fan
// stays crisp and of its own size beside text on a HiDPI screen. The fan's
// own code never sees k: it keeps 15 twips to the logical pixel, and the
// platform converts (physical pixels = logical pixels x k;
// backends/common/scaled_places.h).
//
// Chosen once at start, by the start-up (app/scale_choice.h), which tells
// the backend.
#pragma once

namespace brizel::platform {

// The largest scale.
inline constexpr int kMaxScale = 8;

}  // namespace brizel::platform
