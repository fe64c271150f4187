// Power and speed made visible: the spin timers, the check marks of the power
// and speed items, and the remote's four speed lamps and their colours.
#pragma once

#include "platform/platform.h"
#include "ui/forms.h"

namespace brizel::ui {

// A speed lamp lit, and dim.
inline constexpr platform::Rgb kLampLit = platform::MakeRgb(0, 255, 0);
inline constexpr platform::Rgb kLampDim = platform::MakeRgb(0, 140, 0);

// Sets the spin timers for nSpeed and nPower; at power-off it also starts the
// spin-down, cancels the sleep timer and dims the lamps.
void Apply_Power(Forms& app);
// Sets the lamps and the power and speed check marks from nSpeed and nPower.
void Show_Speed(Forms& app);

}  // namespace brizel::ui
