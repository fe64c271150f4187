#include "platform/qt/qt_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace brizel::platform::qt {

QtTimer::QtTimer(TimerListener* listener) : listener_(listener) {
  fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ >= 0) {
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
  }
}

QtTimer::~QtTimer() {
  notifier_.reset();
  if (fd_ >= 0) close(fd_);
}

void QtTimer::SetInterval(int milliseconds) {
  interval_ = milliseconds < 0 ? 0 : milliseconds;
  Arm();
}

void QtTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Arm();
}

void QtTimer::Arm() {
  if (fd_ < 0) return;
  itimerspec spec{};
  if (enabled_ && interval_ > 0) {
    spec.it_value.tv_sec = interval_ / 1000;
    spec.it_value.tv_nsec = static_cast<long>(interval_ % 1000) * 1000000L;
    spec.it_interval = spec.it_value;
  }
  // Setting the time also forgets expirations not yet read.
  timerfd_settime(fd_, 0, &spec, nullptr);
}

void QtTimer::OnReadable() {
  std::uint64_t expirations = 0;
  // Nothing to read when the timer was stopped or re-armed after the kernel
  // woke the loop: that tick is gone.
  if (read(fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0) return;
  if (!enabled_ || interval_ <= 0) return;
  // Ticks missed while the program was busy come as one, as window timers do.
  if (listener_) listener_->Tick();
}

}  // namespace brizel::platform::qt
