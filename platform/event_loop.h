// Timers and the event loop: everything runs on one GUI thread, driven by
// window events and timers.
#pragma once

#include <memory>

namespace brizel::platform {

// A timer on the GUI thread. It ticks every Interval() ms while it is enabled
// and its interval is above 0; interval 0 leaves it idle (still enabled).
// Setting the interval or enabling it starts the countdown afresh.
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
