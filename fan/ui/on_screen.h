// Keeping a box of windows on the monitors.
#pragma once

#include "platform/platform.h"

namespace brizel::ui {

// A box of windows, relative to the place being kept on the screen (twips).
struct Extent {
  float left, top, right, bottom;
};

// Moves (left, top) so that `extent` lies on the monitors. Where every part
// of it lies on one monitor or another it stays; otherwise it is pulled
// wholly onto the nearest monitor (Nearest_Monitor), which with a single
// monitor is the primary screen. The left and top edges are pulled in
// first, so on a monitor too small for the box its right and bottom edges win.
void Keep_On_Screen(const platform::Platform& platform, const Extent& extent, float& left,
                    float& top);

}  // namespace brizel::ui
