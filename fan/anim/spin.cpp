#include "anim/spin.h"

#include <cmath>

#include "anim/frames.h"
#include "app/rounding.h"

namespace brizel::anim {

int Spin_Interval(int speed) {
  switch (speed) {
    case 0: return 1;
    case 1: return 20;
    case 2: return 40;
    case 3: return 80;
    default: return 0;
  }
}

// One step of the flip-book, the same for both timers. The ticking timer is
// off for the whole step, so it never ticks inside itself; the pending events
// run between the cut and the paint (Show_Frame: the new outline's repaint,
// the mouse, menu and remote commands, the other timer's tick).
void Spin_Step(app::Brizel& app, platform::Timer& timer, bool spin_down) {
  app::FanState& fan = app.fan;
  timer.SetEnabled(false);
  const int frame = static_cast<int>(fan.sngSeq[fan.nPos]);
  Show_Frame(app, frame);
  fan.nPos = fan.nPos + 1;
  if (fan.nPos >= fan.nKubiEnd) fan.nPos = fan.nKubiStart - 1;
  if (spin_down) {
    // The blades slow down: 10 % longer each tick, 1 % once past 100 ms,
    // and the tick that passes 115 ms is the last. Single precision.
    // The ticking timer is Timer1 here.
    platform::Timer& t1 = timer;
    t1.SetInterval(app::RoundHalfEven(fan.sngDownInterval));
    fan.sngDownInterval = fan.sngDownInterval * fan.sngDownFactor;
    if (fan.sngDownInterval > 100.0f) fan.sngDownFactor = 1.01f;
    if (fan.sngDownInterval > 115.0f) t1.SetInterval(0);
  }
  timer.SetEnabled(true);
}

void Apply_Kubi_Range(app::FanState& fan, int p) {
  if (fan.nKubiSwitch == 1) {
    fan.nKubiStart = 6 * static_cast<int>(std::floor(p / 6.0)) + 1;
    fan.nKubiEnd = fan.nKubiStart + 5;
  } else {
    fan.nKubiStart = 1;
    fan.nKubiEnd = 96;
  }
}

void Hold_Rule(app::FanState& fan, int buttons) {
  if (buttons != platform::kLeftButton) return;
  if (fan.nPos % 6 != 0 || fan.nKubiSwitch != 0) return;
  if (fan.nHold == app::HOLD_NONE) fan.nHold = fan.nPos;
  if (fan.nPos == fan.nHold) {
    fan.nPos = fan.nPos - 9;
    if (fan.nPos < 0) fan.nPos += 96;
  }
}

}  // namespace brizel::anim
