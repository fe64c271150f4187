// The pace and the lamps of power and speed: the spin interval of each speed
// and the two colours of the remote's speed lamps. ui/show_power.h sets the
// timers, check marks and lamps by them.
#pragma once

#include "platform/platform.h"

namespace brizel::anim {

inline constexpr platform::Rgb kLampLit = platform::MakeRgb(0, 255, 0);
inline constexpr platform::Rgb kLampDim = platform::MakeRgb(0, 140, 0);

// The spin interval (ms) of a speed: 1, 20, 40, 80; 0 for any other value.
int Spin_Interval(int speed);

}  // namespace brizel::anim
