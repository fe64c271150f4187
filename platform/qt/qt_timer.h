// A millisecond timer on the GUI thread, on a Linux timerfd watched by the Qt
// event loop. Arming or disarming it is one system call and allocates
// nothing, so a spin tick that disables its timer at its start and enables it
// at its end costs no memory; the kernel's timer keeps a 1 ms interval at
// 1 ms, where a poll timeout would round it up. The loop wakes a little
// after the kernel's deadline (tens of microseconds on a busy machine): the
// timer learns by how much and arms that much earlier, so that a tick comes
// one interval after the countdown started, as asked, and not one interval
// plus the wake-up. A timer that its own tick switches off and on again (so
// that it never ticks inside itself) keeps its beat: its next tick is one
// interval after this one was due, however long the tick took.
#pragma once

#include <QSocketNotifier>
#include <algorithm>
#include <cstdint>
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

  // True for the descriptor notifier of a timer that exists.
  static bool IsTimerNotifier(const QObject* object);
  // True when a timer that exists is switched on and next ticks within `ns`.
  static bool AnyDueWithin(std::int64_t ns);

 private:
  // Sets the next tick's deadline, or stops the timer: interval 0 never ticks.
  void Arm(std::int64_t deadline_ns);
  void OnReadable();
  std::int64_t IntervalNs() const { return static_cast<std::int64_t>(interval_) * 1000000LL; }
  // Never more than a quarter of the interval early, whatever was measured.
  std::int64_t Lead() const { return std::min(lead_ns_, IntervalNs() / 4); }

  // The descriptor's readiness goes straight to the timer from the
  // notifier's event, without a signal between them: one less dispatch a tick.
  class Notifier final : public QSocketNotifier {
   public:
    Notifier(int fd, QtTimer* timer) : QSocketNotifier(fd, QSocketNotifier::Read), timer_(timer) {}
    bool event(QEvent* e) override;

   private:
    QtTimer* timer_;
  };

  // Every timer, for IsTimerNotifier and AnyDueWithin: the program makes three.
  static constexpr int kMaxTimers = 8;
  static inline const QtTimer* timers_[kMaxTimers] = {};

  TimerListener* listener_;
  int fd_ = -1;
  std::unique_ptr<Notifier> notifier_;
  int interval_ = 0;
  bool enabled_ = false;
  std::int64_t deadline_ns_ = 0;  // when the next tick is due (CLOCK_MONOTONIC)
  std::int64_t lead_ns_ = 0;      // how much earlier than that the kernel is asked
  bool measure_ = false;          // the next wake-up is the first after arming
  bool in_tick_ = false;
  bool interval_set_in_tick_ = false;
  std::int64_t tick_due_ns_ = 0;  // when the tick now running was due
  bool stop_after_tick_ = false;  // switched off in its tick, the kernel's timer still running
  // What the kernel's timer was last told, as far as it is still running.
  bool kernel_armed_ = false;
  std::int64_t kernel_due_ns_ = 0;  // its next expiry not yet read
  std::int64_t kernel_interval_ns_ = 0;
  // Close enough to leave the kernel's timer running: within what a wake-up
  // itself wanders on a busy machine (tens of microseconds, measured as the
  // lead), and never a drift: the kernel's timer keeps its interval exactly.
  static constexpr std::int64_t kSameExpiryNs = 50000;
};

}  // namespace brizel::platform::qt
