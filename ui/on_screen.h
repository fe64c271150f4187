// Pulling a place back onto the primary screen.
#pragma once

#include "platform/platform.h"

namespace brizel::ui {

// A box of windows, relative to the place being kept on the screen (twips).
struct Extent {
  float left, top, right, bottom;
};

// Moves (left, top) so that `extent` lies on the primary screen. The left and
// top edges are pulled in first, so on a screen too small for the box its
// right and bottom edges win.
void Keep_On_Screen(const platform::Platform& platform, const Extent& extent, float& left,
                    float& top);

}  // namespace brizel::ui
