// Power and speed made visible: the spin timers, the check marks of the power
// and speed items, and the remote's four speed lamps.
#pragma once

#include "ui/forms.h"

namespace brizel::ui {

// Sets the spin timers for nSpeed and nPower; at power-off it also starts the
// spin-down, cancels the sleep timer and dims the lamps.
void Apply_Power(Forms& app);
// Sets the lamps and the power and speed check marks from nSpeed and nPower.
void Show_Speed(Forms& app);

}  // namespace brizel::ui
