// What a timer promises on every backend: run on sim in virtual time, on qt
// under Xvfb and on win32 under Wine in real time. On the virtual clock the
// ticks are counted exactly; on a real one nothing is timed: the cases read
// back the periods the backend asked of the system's timers, and check only
// that a running timer ticks and an idle one does not.
#include "tests/contract/contract.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "backends/common/timer_interval.h"

namespace brizel::contract {
namespace {

using backends::common::TimerPeriodMs;
using platform::Timer;

// Long enough for 50 ticks at the floor.
constexpr int kWindowMs = 500;

struct Ticks : platform::TimerListener {
  void Tick() override {
    if (ticking) ++inside_itself;
    ticking = true;
    ++ticks;
    if (during) during();
    ticking = false;
  }
  std::function<void()> during;
  int ticks = 0;
  int inside_itself = 0;
  bool ticking = false;
};

// As the spin tick does: off at its start, on again at its end, so that it
// never ticks inside itself.
void OffAndOnAround(Timer& timer, Ticks& listener, std::function<void()> work = nullptr) {
  listener.during = [&timer, work = std::move(work)] {
    timer.SetEnabled(false);
    if (work) work();
    timer.SetEnabled(true);
  };
}

// `ticks` over `elapsed_ms` of a timer of `period_ms`. On the virtual clock,
// exactly one a period; on a real clock, none for an idle timer and some for
// a running one (how many is the bench's to measure).
void ExpectPace(ContractBackend& b, int ticks, int period_ms, std::int64_t elapsed_ms,
                const char* what) {
  SCOPED_TRACE(what);
  if (period_ms == 0) {
    EXPECT_EQ(ticks, 0) << "an idle timer ticked";
  } else if (b.VirtualClock()) {
    EXPECT_EQ(ticks, elapsed_ms / period_ms) << "not one tick every " << period_ms << " ms over "
                                             << elapsed_ms << " ms";
  } else {
    EXPECT_GT(ticks, 0) << "a timer of " << period_ms << " ms never ticked";
  }
}

// The system's timers behind `timer` all run at `period_ms`; none runs for
// an idle one. (A backend on the virtual clock has none: its counts say it.)
void ExpectAsked(ContractBackend& b, Timer& timer, int period_ms, const char* what) {
  if (b.VirtualClock()) return;
  SCOPED_TRACE(what);
  const std::vector<int> periods = b.SystemTimerPeriods(timer);
  if (period_ms == 0) {
    EXPECT_TRUE(periods.empty()) << "a system timer runs for an idle timer";
    return;
  }
  EXPECT_FALSE(periods.empty()) << "no system timer runs for it";
  for (int period : periods) EXPECT_EQ(period, period_ms) << "the system's timer is asked for";
}

// Runs the loop for `ms` and says how long that took on the backend's clock.
std::int64_t TimedRun(ContractBackend& b, int ms) {
  const std::int64_t start = b.NowMs();
  b.RunFor(ms);
  return b.NowMs() - start;
}

// Asked for `interval`, the timer ticks at TimerPeriodMs(interval); the
// interval reads back as asked.
void AtInterval(ContractBackend& b, int interval, bool off_and_on) {
  Ticks listener;
  auto timer = b.Under().CreateTimer(&listener);
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 0);
  if (off_and_on) OffAndOnAround(*timer, listener);
  timer->SetInterval(interval);
  timer->SetEnabled(true);
  EXPECT_EQ(timer->Interval(), interval);
  ExpectAsked(b, *timer, TimerPeriodMs(interval), "enabled");
  const std::int64_t took = TimedRun(b, kWindowMs);
  ExpectAsked(b, *timer, TimerPeriodMs(interval), "after its ticks");
  timer->SetEnabled(false);
  ExpectAsked(b, *timer, 0, "disabled");
  ExpectPace(b, listener.ticks, TimerPeriodMs(interval), took, "running");
  EXPECT_EQ(listener.inside_itself, 0);
  EXPECT_EQ(timer->Interval(), interval);
}

void EnableAndDisable(ContractBackend& b) {
  Ticks listener;
  auto timer = b.Under().CreateTimer(&listener);
  timer->SetInterval(20);
  ExpectAsked(b, *timer, 0, "not enabled");
  b.RunFor(100);
  EXPECT_EQ(listener.ticks, 0) << "ticked before it was enabled";

  timer->SetInterval(0);
  timer->SetEnabled(true);
  ExpectAsked(b, *timer, 0, "at interval 0");
  b.RunFor(100);
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(listener.ticks, 0) << "ticked at interval 0";

  timer->SetInterval(20);  // enabled already: this starts it
  ExpectAsked(b, *timer, 20, "enabled at 20 ms");
  ExpectPace(b, listener.ticks, 20, TimedRun(b, 200), "enabled at 20 ms");

  timer->SetEnabled(false);
  const int stopped_at = listener.ticks;
  b.RunFor(100);
  EXPECT_EQ(listener.ticks, stopped_at) << "ticked while disabled";

  timer->SetEnabled(true);
  timer->SetInterval(0);
  ExpectAsked(b, *timer, 0, "enabled at interval 0");
  b.RunFor(100);
  EXPECT_EQ(listener.ticks, stopped_at) << "ticked at interval 0 while enabled";
}

// Enabling an enabled timer starts its countdown afresh: on the virtual
// clock, it is due 113 ms after the second enabling, not the first. (A real
// clock cannot say which countdown a tick ended: there it ticks, at 113 ms.)
void EnablingAgainRestartsTheCountdown(ContractBackend& b) {
  Ticks listener;
  auto timer = b.Under().CreateTimer(&listener);
  timer->SetInterval(113);
  timer->SetEnabled(true);
  b.RunFor(60);
  timer->SetEnabled(true);
  ExpectAsked(b, *timer, 113, "enabled again");
  if (b.VirtualClock()) {
    b.RunFor(90);
    EXPECT_EQ(listener.ticks, 0) << "due 113 ms after the first enabling, not the second";
    b.RunFor(23);
    EXPECT_EQ(listener.ticks, 1) << "not due 113 ms after the second enabling";
  }
  EXPECT_TRUE(RunUntil(b, [&] { return listener.ticks > 0; }));
}

// A tick changes its own interval, as each spin-down tick does, and at last
// sets it to 0, which stops the timer.
void IntervalChangedInItsOwnTick(ContractBackend& b) {
  Ticks listener;
  auto timer = b.Under().CreateTimer(&listener);
  int set_in_next_tick = -1;
  OffAndOnAround(*timer, listener, [&] {
    if (set_in_next_tick >= 0) timer->SetInterval(std::exchange(set_in_next_tick, -1));
  });
  auto next_tick = [&] {
    const int before = listener.ticks;
    for (int i = 0; i < 400 && listener.ticks == before; ++i) b.RunFor(5);
    return listener.ticks > before;
  };
  timer->SetInterval(1);
  timer->SetEnabled(true);
  set_in_next_tick = 40;
  ASSERT_TRUE(next_tick());
  EXPECT_EQ(timer->Interval(), 40);
  ExpectAsked(b, *timer, 40, "at 40 ms, set in its tick");
  const int at_40 = listener.ticks;
  ExpectPace(b, listener.ticks - at_40, 40, TimedRun(b, kWindowMs), "at 40 ms, set in its tick");

  set_in_next_tick = 0;
  ASSERT_TRUE(next_tick());
  EXPECT_EQ(timer->Interval(), 0);
  EXPECT_TRUE(timer->Enabled());
  ExpectAsked(b, *timer, 0, "at 0, set in its tick");
  const int stopped_at = listener.ticks;
  b.RunFor(150);
  EXPECT_EQ(listener.ticks, stopped_at) << "ticked after its tick set interval 0";
}

// A tick that processes pending events lets the other timer tick inside it,
// never itself.
void ATickRunsTheEventLoopInside(ContractBackend& b) {
  Ticks inner, outer;
  auto inner_timer = b.Under().CreateTimer(&inner);
  auto outer_timer = b.Under().CreateTimer(&outer);
  int outer_ticks_with_inner_inside = 0;
  OffAndOnAround(*outer_timer, outer, [&] {
    // Until the other timer has ticked, or a deadline that only ends a hang.
    const int before = inner.ticks;
    const std::int64_t start = b.NowMs();
    while (inner.ticks == before && b.NowMs() - start < 5000) {
      b.Pass(1);
      b.Under().ProcessPendingEvents();
    }
    if (inner.ticks > before) ++outer_ticks_with_inner_inside;
  });
  inner_timer->SetInterval(10);
  inner_timer->SetEnabled(true);
  outer_timer->SetInterval(20);
  outer_timer->SetEnabled(true);
  for (int i = 0; i < 100 && outer.ticks < 3; ++i) b.RunFor(20);
  outer_timer->SetEnabled(false);
  inner_timer->SetEnabled(false);
  ASSERT_GE(outer.ticks, 3);
  EXPECT_EQ(outer.inside_itself, 0) << "a tick ran inside itself";
  EXPECT_EQ(outer_ticks_with_inner_inside, outer.ticks) << "the other timer did not tick inside";
}

void TwoTimersSideBySide(ContractBackend& b) {
  Ticks fast, slow;
  auto fast_timer = b.Under().CreateTimer(&fast);
  auto slow_timer = b.Under().CreateTimer(&slow);
  OffAndOnAround(*fast_timer, fast);
  OffAndOnAround(*slow_timer, slow);
  fast_timer->SetInterval(1);
  slow_timer->SetInterval(20);
  fast_timer->SetEnabled(true);
  slow_timer->SetEnabled(true);
  const std::int64_t took = TimedRun(b, kWindowMs);
  ExpectAsked(b, *fast_timer, 10, "the 1 ms timer");
  ExpectAsked(b, *slow_timer, 20, "the 20 ms timer beside it");
  ExpectPace(b, fast.ticks, 10, took, "the 1 ms timer");
  ExpectPace(b, slow.ticks, 20, took, "the 20 ms timer beside it");
  EXPECT_LE(slow.ticks, fast.ticks);
}

void DestroyedInItsOwnTick(ContractBackend& b) {
  Ticks doomed, other;
  std::unique_ptr<Timer> doomed_timer = b.Under().CreateTimer(&doomed);
  auto other_timer = b.Under().CreateTimer(&other);
  doomed.during = [&] {
    doomed_timer->SetEnabled(false);
    doomed_timer.reset();
  };
  doomed_timer->SetInterval(10);
  doomed_timer->SetEnabled(true);
  other_timer->SetInterval(10);
  other_timer->SetEnabled(true);
  const std::int64_t took = TimedRun(b, 200);
  EXPECT_EQ(doomed.ticks, 1);
  EXPECT_EQ(doomed_timer, nullptr);
  ExpectPace(b, other.ticks, 10, took, "a timer beside it");
}

// A timer destroyed before it was due never ticks.
void DestroyedBeforeItTicks(ContractBackend& b) {
  Ticks listener;
  auto timer = b.Under().CreateTimer(&listener);
  timer->SetInterval(1);
  timer->SetEnabled(true);
  ExpectAsked(b, *timer, 10, "before it is destroyed");
  timer.reset();
  b.RunFor(100);
  EXPECT_EQ(listener.ticks, 0);
}

// A tick that disables its own timer is its last; disabling twice arms nothing.
void DisabledInItsOwnTick(ContractBackend& b) {
  Ticks listener;
  auto timer = b.Under().CreateTimer(&listener);
  listener.during = [&] {
    timer->SetEnabled(false);
    timer->SetEnabled(false);
  };
  timer->SetInterval(10);
  timer->SetEnabled(true);
  for (int i = 0; i < 100 && listener.ticks == 0; ++i) b.RunFor(10);
  ASSERT_EQ(listener.ticks, 1);
  EXPECT_FALSE(timer->Enabled());
  b.RunFor(150);
  EXPECT_EQ(listener.ticks, 1) << "ticked after its tick disabled it";
}

}  // namespace

std::vector<ContractCase> TimerCases() {
  std::vector<ContractCase> cases;
  for (int interval : {0, 1, 5, 9, 10, 20, 113}) {
    cases.push_back({"Interval" + std::to_string(interval),
                     [interval](ContractBackend& b) { AtInterval(b, interval, false); }});
  }
  for (int interval : {1, 20}) {
    cases.push_back({"Interval" + std::to_string(interval) + "OffAndOnInItsTick",
                     [interval](ContractBackend& b) { AtInterval(b, interval, true); }});
  }
  cases.push_back({"EnableAndDisable", EnableAndDisable});
  cases.push_back({"EnablingAgainRestartsTheCountdown", EnablingAgainRestartsTheCountdown});
  cases.push_back({"IntervalChangedInItsOwnTick", IntervalChangedInItsOwnTick});
  cases.push_back({"ATickRunsTheEventLoopInside", ATickRunsTheEventLoopInside});
  cases.push_back({"TwoTimersSideBySide", TwoTimersSideBySide});
  cases.push_back({"DestroyedInItsOwnTick", DestroyedInItsOwnTick});
  cases.push_back({"DestroyedBeforeItTicks", DestroyedBeforeItTicks});
  cases.push_back({"DisabledInItsOwnTick", DisabledInItsOwnTick});
  return cases;
}

}  // namespace brizel::contract
