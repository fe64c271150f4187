// A timer on the GUI thread: a Qt precise timer (Qt::PreciseTimer, kept to
// the millisecond), at the platform's floor of 10 ms or more.
//
// A spin tick switches its timer off at its start and on again at its end, so
// that it never ticks inside itself. Inside its own tick the timer only notes
// what is asked of it; when the tick ends, Qt's timer is left running if it is
// to tick again at the same period (its next tick then keeps the beat), and is
// stopped or started afresh otherwise. Starting a Qt timer allocates its
// record, so a fan spinning at one speed allocates nothing a tick.
//
// A tick may destroy its own timer: the Qt object behind it then goes once
// the tick has returned.
#pragma once

#include <QObject>
#include <vector>

#include "platform/platform.h"

namespace brizel::backends::qt {

class QtTimer final : public platform::Timer {
 public:
  explicit QtTimer(platform::TimerListener* listener);
  ~QtTimer() override;

  void SetInterval(int milliseconds) override;
  int Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return enabled_; }

  // True while some timer runs with a period of `ms` or less: it ticks again
  // within `ms` from any moment.
  static bool AnyRunsEvery(int ms);

  // The object whose Qt timer is the ticks: what its event dispatcher has
  // registered for it is what this timer asked of Qt.
  const QObject& TickingObject() const { return *ticker_; }

 private:
  // The QObject whose timer events are the ticks.
  class Ticker final : public QObject {
   public:
    explicit Ticker(QtTimer* owner) : owner_(owner) {}
    QtTimer* owner_;  // null once its timer has been destroyed inside its tick
    bool in_tick_ = false;
    int qt_id_ = 0;      // Qt's timer, 0 while none runs
    int qt_period_ = 0;  // its period in ms

   protected:
    void timerEvent(QTimerEvent* event) override;
  };

  // Qt's timer made to agree with the interval and the enabled flag.
  void Apply();
  void Stop();

  // Every timer that exists, for AnyRunsEvery: the program makes three.
  static inline std::vector<const QtTimer*> all_;

  platform::TimerListener* listener_;
  Ticker* ticker_;
  int interval_ = 0;
  bool enabled_ = false;
};

}  // namespace brizel::backends::qt
