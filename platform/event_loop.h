// Timers and the event loop: everything runs on one GUI thread, driven by
// window events and timers.
#pragma once

#include <memory>

namespace brizel::platform {

// The fastest a timer ticks, on every backend: a window timer's fastest rate.
// An interval of 1 to 9 ms ticks every kTimerFloorMs; 10 ms and above tick as
// asked. The fan's tables still ask for what they say (1 ms at the top speed),
// and Interval() gives back what was asked.
inline constexpr int kTimerFloorMs = 10;

// A timer on the GUI thread. It ticks every Interval() ms, at most every
// kTimerFloorMs, while it is enabled and its interval is above 0; interval 0
// (a negative one is kept as 0) leaves it idle (still enabled). Setting the interval or enabling it starts the countdown afresh.
// A tick may destroy its own timer.
class TimerListener {
 public:
  virtual ~TimerListener() = default;
  virtual void Tick() = 0;
};

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetInterval(int milliseconds) = 0;
  virtual int Interval() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

class EventLoop {
 public:
  virtual ~EventLoop() = default;

  // A new timer, disabled, interval 0.
  virtual std::unique_ptr<Timer> CreateTimer(TimerListener* listener) = 0;
  // Runs every queued timer tick, repaint and input event, then returns.
  virtual void ProcessPendingEvents() = 0;
  // Runs the event loop; returns only if the layer has no way to end at once.
  virtual int Run() = 0;
};

}  // namespace brizel::platform
