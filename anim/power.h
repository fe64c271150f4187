// Power and speed made visible: the spin timers, the check marks of the power
// and speed items, and the remote's four speed lamps.
#pragma once

#include "app/brizel.h"
#include "platform/platform.h"

namespace brizel::anim {

inline constexpr platform::Rgb kLampLit = platform::MakeRgb(0, 255, 0);
inline constexpr platform::Rgb kLampDim = platform::MakeRgb(0, 140, 0);

// The spin interval (ms) of a speed: 1, 20, 40, 80; 0 for any other value.
int Spin_Interval(int speed);

// Sets the spin timers for nSpeed and nPower; at power-off it also starts the
// spin-down, cancels the sleep timer and dims the lamps.
void Apply_Power(app::Brizel& app);
// Sets the lamps and the power and speed check marks from nSpeed and nPower.
void Show_Speed(app::Brizel& app);

}  // namespace brizel::anim
