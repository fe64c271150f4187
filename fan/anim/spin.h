// The spin step that both spin timers run: Timer2 steps the frame sequence
// at the speed's pace while the power is on; after power-off Timer1 steps it
// with lengthening intervals until it stops. Also the oscillation range rule
// and the hold rule, and the pace of each speed.
#pragma once

#include "app/brizel.h"

namespace brizel::anim {

// One step of the flip-book on the ticking `timer`; with `spin_down` (the
// timer is Timer1) the step also lengthens the timer's interval.
void Spin_Step(app::Brizel& app, platform::Timer& timer, bool spin_down);

// The spin interval (ms) of a speed, Timer2's while the power is on: 1, 20,
// 40, 80; 0 for any other value.
int Spin_Interval(int speed);

// Sets nKubiStart and nKubiEnd for the current nKubiSwitch: the whole
// sequence when oscillating, else the group of six that holds `p`.
// Each caller decides itself what becomes of nPos.
void Apply_Kubi_Range(app::FanState& fan, int p);

// The hold rule, for one mouse move over the head with `buttons` held.
void Hold_Rule(app::FanState& fan, int buttons);

}  // namespace brizel::anim
