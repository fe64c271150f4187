/*
 * Drives a listener's ticks from Qt timer events that reach a separate heap object, the ticker.
 * Outside a tick the setters restart Qt's timer at once. Inside one they only store values, which
 * timerEvent applies after the listener returns.
 */
#include "backends/qt/qt_timer.h"

#include <QTimerEvent>

#include "backends/common/timer_interval.h"

namespace brizel::backends::qt {

QtTimer::QtTimer(platform::TimerListener* listener) : listener_(listener), ticker_(new Ticker(this)) {
  all_.push_back(this);
}

QtTimer::~QtTimer() {
  std::erase(all_, this);
  Stop();
  // Deleting the ticker at once would free it while its timerEvent is still on the stack.
  if (ticker_->in_tick_) {
    ticker_->owner_ = nullptr;
    ticker_->deleteLater();
  } else {
    delete ticker_;
  }
}

bool QtTimer::AnyRunsEvery(int ms) {
  for (const QtTimer* timer : all_) {
    if (timer->ticker_->qt_id_ != 0 && timer->ticker_->qt_period_ <= ms) return true;
  }
  return false;
}

void QtTimer::SetInterval(int milliseconds) {
  interval_ = backends::common::TimerInterval(milliseconds);
  if (!ticker_->in_tick_) {
    // Without this, Apply would return early on an unchanged period and leave the old countdown
    // running.
    Stop();  // the countdown starts afresh
    Apply();
  }
}

void QtTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!ticker_->in_tick_) {
    Stop();
    Apply();
  }
}

void QtTimer::Stop() {
  if (ticker_->qt_id_ == 0) return;
  ticker_->killTimer(ticker_->qt_id_);
  ticker_->qt_id_ = 0;
}

void QtTimer::Apply() {
  const int period = enabled_ ? backends::common::TimerPeriodMs(interval_) : 0;
  if (ticker_->qt_id_ != 0 && ticker_->qt_period_ == period) return;
  Stop();
  if (period == 0) return;
  ticker_->qt_id_ = ticker_->startTimer(period, Qt::PreciseTimer);
  ticker_->qt_period_ = period;
}

void QtTimer::Ticker::timerEvent(QTimerEvent* event) {
  if (event->timerId() != qt_id_ || in_tick_ || !owner_) return;
  QtTimer* timer = owner_;
  if (!timer->enabled_ || !timer->listener_) return;
  in_tick_ = true;
  timer->listener_->Tick();
  in_tick_ = false;
  // Read from the ticker's own field, since the local pointer may dangle by now.
  if (!owner_) return;  // destroyed in its tick; deleteLater takes this object
  timer->Apply();
}

}  // namespace brizel::backends::qt
