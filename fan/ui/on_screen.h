// Keeping a box of windows on the monitors.
#pragma once

#include "platform/platform.h"
#include "ui/monitors.h"

namespace brizel::ui {

// Moves (left, top) so that `extent`, a box of windows relative to that
// place, lies on the monitors. Where every part of it lies on one monitor or
// another it stays; otherwise it is pulled wholly onto the nearest monitor
// (Nearest_Monitor), which with a single monitor is the primary screen. The
// left and top edges are pulled in first, so on a monitor too small for the
// box its right and bottom edges win.
void Keep_On_Screen(const platform::Platform& platform, const Box& extent, float& left,
                    float& top);

}  // namespace brizel::ui
