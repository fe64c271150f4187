// A timer's interval as every backend keeps it: a negative one is 0 (no ticks).
#pragma once

namespace brizel::backend {

inline int TimerInterval(int milliseconds) { return milliseconds < 0 ? 0 : milliseconds; }

}  // namespace brizel::backend
