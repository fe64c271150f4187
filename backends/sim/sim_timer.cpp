// A timer on the virtual clock.
#include "backends/sim/sim_platform.h"

#include "backends/common/timer_interval.h"

namespace brizel::backends::sim {

SimTimer::SimTimer(SimPlatform& sim, platform::TimerListener* listener)
    : sim_(sim), listener_(listener) {
  sim_.timers_.push_back(this);
}

SimTimer::~SimTimer() {
  if (destroyed_) *destroyed_ = true;
  auto& t = sim_.timers_;
  t.erase(std::remove(t.begin(), t.end(), this), t.end());
}

void SimTimer::SetInterval(int milliseconds) {
  interval_ = backends::common::TimerInterval(milliseconds);
  Restart();
}

// Enabling starts the countdown afresh, also for a timer that is enabled
// already, as the real window systems' timers do.
void SimTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled) Restart();
}

void SimTimer::Restart() {
  due_ = sim_.now_ + backends::common::TimerPeriodMs(interval_);
  armed_order_ = ++sim_.arm_counter_;
}

}  // namespace brizel::backends::sim
