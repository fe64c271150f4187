#include "platform/qt/qt_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

#include <QEvent>

#include "backends/common/timer_interval.h"

namespace brizel::platform::qt {
namespace {

std::int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

timespec ToTimespec(std::int64_t ns) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ns / 1000000000LL);
  ts.tv_nsec = static_cast<long>(ns % 1000000000LL);
  return ts;
}

}  // namespace

QtTimer::QtTimer(TimerListener* listener) : listener_(listener) {
  fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ >= 0) {
    notifier_ = std::make_unique<Notifier>(fd_, this);
    // Watched only while armed: the loop polls every watched descriptor at
    // each wake-up, and twice a tick at speed 0.
    notifier_->setEnabled(false);
  }
  for (const QtTimer*& slot : timers_) {
    if (!slot) {
      slot = this;
      break;
    }
  }
}

bool QtTimer::IsTimerNotifier(const QObject* object) {
  for (const QtTimer* timer : timers_) {
    if (timer && timer->notifier_.get() == object) return object != nullptr;
  }
  return false;
}

bool QtTimer::AnyDueWithin(std::int64_t ns) {
  const std::int64_t limit = NowNs() + ns;
  for (const QtTimer* timer : timers_) {
    if (timer && timer->enabled_ && timer->interval_ > 0 && timer->kernel_armed_ &&
        timer->kernel_due_ns_ <= limit)
      return true;
  }
  return false;
}

bool QtTimer::Notifier::event(QEvent* e) {
  if (e->type() != QEvent::SockAct) return QSocketNotifier::event(e);
  timer_->OnReadable();
  return true;
}

QtTimer::~QtTimer() {
  for (const QtTimer*& slot : timers_) {
    if (slot == this) slot = nullptr;
  }
  notifier_.reset();
  if (fd_ >= 0) close(fd_);
}

void QtTimer::SetInterval(int milliseconds) {
  interval_ = backend::TimerInterval(milliseconds);
  interval_set_in_tick_ = in_tick_;
  Arm(NowNs() + IntervalNs());
}

void QtTimer::SetEnabled(bool enabled) {
  const bool was = enabled_;
  enabled_ = enabled;
  // Switched off inside its own tick: the kernel is left as it is, and a
  // wake-up while the tick runs finds the timer off and ticks nothing. Most
  // ticks switch it on again before they end; one that does not stops the
  // kernel's timer when it ends.
  if (!enabled && in_tick_) {
    stop_after_tick_ = true;
    return;
  }
  std::int64_t deadline = NowNs() + IntervalNs();
  // Switched off and on again inside its own tick with the same interval (a
  // tick that keeps from running inside itself): the beat goes on from when
  // this tick was due, so the tick's own time does not stretch the period.
  // A beat missed by less than an interval (the loop woke late) is made up
  // at once; further behind than that, the countdown starts afresh, so a
  // long stall never turns into a burst of ticks.
  if (enabled && !was && in_tick_ && !interval_set_in_tick_) {
    const std::int64_t now = NowNs();
    const std::int64_t beat = tick_due_ns_ + IntervalNs();
    if (beat > now - IntervalNs()) deadline = std::max(beat, now);
  }
  Arm(deadline);
}

void QtTimer::Arm(std::int64_t deadline_ns) {
  if (fd_ < 0) return;
  stop_after_tick_ = false;
  measure_ = false;
  if (!enabled_ || interval_ <= 0) {
    if (!kernel_armed_) return;
    kernel_armed_ = false;
    const itimerspec stop{};
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &stop, nullptr);
    // Inside its tick (a spin-down sets its next interval that way) the
    // timer is about to be armed again: its descriptor stays watched, and
    // the tick's end lets it go if it is not.
    if (!in_tick_) notifier_->setEnabled(false);
    return;
  }
  deadline_ns_ = deadline_ns;
  measure_ = true;
  const std::int64_t wanted = deadline_ns_ - Lead();
  // The kernel's timer repeats at the interval: when its next expiry is the
  // one wanted, within kSameExpiryNs, it is left to run. A timer that keeps
  // its beat then costs no system call to re-arm at each tick. The lead is a
  // running mean of the wake-ups' lateness and wanders by a few microseconds
  // from one tick to the next; chasing it re-armed the kernel at most ticks
  // for a change smaller than the wake-up's own jitter.
  // Only the very next expiry counts: one already past would be read at once.
  if (kernel_armed_ && kernel_interval_ns_ == IntervalNs()) {
    const std::int64_t next = kernel_due_ns_;
    if (next > NowNs() && next - wanted <= kSameExpiryNs && wanted - next <= kSameExpiryNs) return;
  }
  itimerspec spec{};
  spec.it_value = ToTimespec(wanted);
  spec.it_interval = ToTimespec(IntervalNs());
  // Setting the time also forgets expirations not yet read.
  timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr);
  if (!notifier_->isEnabled()) notifier_->setEnabled(true);
  kernel_armed_ = true;
  kernel_due_ns_ = wanted;
  kernel_interval_ns_ = IntervalNs();
}

void QtTimer::OnReadable() {
  std::uint64_t expirations = 0;
  // Nothing to read when the timer was stopped or re-armed after the kernel
  // woke the loop: that tick is gone.
  if (read(fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0) return;
  // The expiry this wake-up answers, the latest of those read.
  const std::int64_t expired = kernel_due_ns_ + static_cast<std::int64_t>(expirations - 1) * kernel_interval_ns_;
  kernel_due_ns_ = expired + kernel_interval_ns_;
  if (!enabled_ || interval_ <= 0) return;
  const std::int64_t now = NowNs();
  if (measure_) {
    // How late the loop woke against the kernel's deadline: a running mean
    // over the last few wake-ups; a wake-up that came a whole interval late
    // (the program was busy elsewhere) teaches nothing.
    measure_ = false;
    const std::int64_t late = now - expired;
    if (late >= 0 && late < IntervalNs()) lead_ns_ = (lead_ns_ * 7 + late) / 8;
    tick_due_ns_ = deadline_ns_;
  } else {
    tick_due_ns_ = now;  // a periodic expiration of a timer left running
  }
  // Ticks missed while the program was busy come as one, as window timers do.
  in_tick_ = true;
  interval_set_in_tick_ = false;
  if (listener_) listener_->Tick();
  in_tick_ = false;
  if (stop_after_tick_) Arm(0);
  if (!kernel_armed_ && notifier_->isEnabled()) notifier_->setEnabled(false);
}

}  // namespace brizel::platform::qt
