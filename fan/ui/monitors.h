// Which monitor of several a box of windows belongs on.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace brizel::ui {

// A box in twips, on the desktop or relative to a window's place; right and
// bottom exclusive.
struct Box {
  float left, top, right, bottom;
};

// Whether every part of `box` lies on one monitor or another: a box across
// the edge between two monitors that meet does, a box reaching into a gap of
// the desktop (beside a shorter monitor, or where a monitor has gone) does not.
bool Lies_On_Monitors(const std::vector<platform::Monitor>& monitors, const Box& box);

// The monitor that `box` overlaps most; when it overlaps none, the one
// nearest to it. On a tie, the one listed first (the primary comes first).
// `monitors` must not be empty.
const platform::Monitor& Nearest_Monitor(const std::vector<platform::Monitor>& monitors,
                                         const Box& box);

}  // namespace brizel::ui
