// A millisecond timer on the GUI thread, on a Linux timerfd watched by the Qt
// event loop. Arming or disarming it is one system call and allocates
// nothing, so a spin tick that disables its timer at its start and enables it
// at its end costs no memory; the kernel's timer keeps a 1 ms interval at
// 1 ms, where a poll timeout would round it up.
#pragma once

#include <QSocketNotifier>
#include <memory>

#include "platform/platform.h"

namespace brizel::platform::qt {

class QtTimer final : public Timer {
 public:
  explicit QtTimer(TimerListener* listener);
  ~QtTimer() override;

  void SetInterval(int milliseconds) override;
  int Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return enabled_; }

 private:
  // Starts the countdown afresh, or stops it: interval 0 never ticks.
  void Arm();
  void OnReadable();

  TimerListener* listener_;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  int interval_ = 0;
  bool enabled_ = false;
};

}  // namespace brizel::platform::qt
