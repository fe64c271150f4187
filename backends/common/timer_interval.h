// A timer's interval and how often it ticks, the one rule every backend
// keeps (the promise of platform/event_loop.h): a negative interval is kept
// as 0, which leaves the timer idle; 1 to 9 ms tick every
// platform::kTimerFloorMs; 10 ms and above as asked.
#pragma once

#include "platform/event_loop.h"

namespace brizel::backends::common {

// The interval a timer keeps, and Interval() reads back.
constexpr int TimerInterval(int milliseconds) { return milliseconds < 0 ? 0 : milliseconds; }

// The period, in ms, of a timer with the kept `interval`: 0 (idle) for 0.
constexpr int TimerPeriodMs(int interval) {
  if (interval <= 0) return 0;
  return interval < platform::kTimerFloorMs ? platform::kTimerFloorMs : interval;
}

}  // namespace brizel::backends::common
