// The cost of one spin tick on the sim platform: the whole fan started as the
// program starts it, then the event loop runs tick after tick in virtual time.
// Besides the time, each benchmark reports the heap allocations per tick,
// which must be 0: outlines, regions and pictures are prepared at start-up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/fan_state.h"
#include "backends/common/timer_interval.h"
#include "bench/alloc_count.h"
#include "backends/sim/sim_platform.h"
#include "ui/forms.h"
#include "ui/frm_base.h"
#include "ui/frm_menu.h"
#include "ui/show_power.h"

namespace brizel::bench {
namespace {

// A fan spinning at speed 0 with the head sweeping the whole sequence.
struct SpinningFan {
  backends::sim::SimPlatform sim;
  std::unique_ptr<ui::Forms> app;

  SpinningFan() {
    sim.SettingsText() =
        "[FAN]\r\nPOWER=0\r\nSPEED=0\r\n[KUBI]\r\nSWITCH=0\r\nSTART=1\r\nEND=96\r\n";
    app = std::make_unique<ui::Forms>(sim);
    app->frmMenu().Load();
    sim.ProcessPendingEvents();
    // Past Timer1's single tick after start-up and round the whole sequence
    // once, so that every outline and picture has been used before timing.
    sim.AdvanceBy(600 + 96 * platform::kTimerFloorMs);
  }
  platform::Timer& timer1() { return app->frmMenu().Timer1(); }
  platform::Timer& timer2() { return app->frmMenu().Timer2(); }
  int ticks(platform::Timer& t) { return static_cast<backends::sim::SimTimer&>(t).ticks(); }
};

// Allocations and ticks counted over the timed loop, reported per tick.
class PerTick {
 public:
  explicit PerTick(benchmark::State& state) : state_(state) {}
  void Begin() {
    TraceAllocations(true);
    before_ = AllocationCount();
  }
  void End() {
    const std::uint64_t after = AllocationCount();
    TraceAllocations(false);
    allocations_ += after - before_;
  }
  // `units` ticks (or drag steps) were run in all.
  void Report(std::int64_t units, const char* per = "tick") {
    state_.counters[std::string("allocs_per_") + per] =
        units > 0 ? static_cast<double>(allocations_) / static_cast<double>(units) : 0.0;
    state_.counters[std::string(per) + "s"] = static_cast<double>(units);
  }

 private:
  benchmark::State& state_;
  std::uint64_t before_ = 0, allocations_ = 0;
};

// Timer2 at speed 0: each 10 ms of virtual time (the 1 ms asked for, at the
// timers' floor) is one tick — the cut to the next outline, the pending
// repaint, the 35 x 35 copy, the step.
void BM_Timer2Tick(benchmark::State& state) {
  const std::uint64_t before_start = AllocationCount();
  SpinningFan fan;
  // The start-up allocates (windows, menus, strings): if nothing was counted
  // there, operator new is not the counting one and a 0 below would mean nothing.
  if (AllocationCount() == before_start) {
    state.SkipWithError("allocations are not being counted");
    return;
  }
  const int before = fan.ticks(fan.timer2());
  PerTick count(state);
  count.Begin();
  for (auto _ : state) fan.sim.AdvanceBy(platform::kTimerFloorMs);
  count.End();
  const int ticks = fan.ticks(fan.timer2()) - before;
  if (ticks != static_cast<int>(state.iterations()))
    state.SkipWithError("Timer2 did not tick once per 10 ms");
  count.Report(ticks);
}
BENCHMARK(BM_Timer2Tick);

// Timer1 during a spin-down from speed 0: the power goes off, and each
// iteration advances to the next spin-down tick. When the blades have
// stopped, the power goes on and off again (untimed) for a fresh spin-down.
void BM_Timer1SpinDownTick(benchmark::State& state) {
  SpinningFan fan;
  ui::Forms& app = *fan.app;
  auto restart = [&] {
    app.fan.nPower = 0;
    ui::Apply_Power(app);
    app.fan.nPower = app::POWER_OFF;
    ui::Apply_Power(app);
  };
  restart();
  const int before = fan.ticks(fan.timer1());
  PerTick count(state);
  for (auto _ : state) {
    if (fan.timer1().Interval() == 0) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    const int interval = backends::common::TimerPeriodMs(fan.timer1().Interval());
    count.Begin();
    fan.sim.AdvanceBy(interval);
    count.End();
  }
  count.Report(fan.ticks(fan.timer1()) - before);
}
BENCHMARK(BM_Timer1SpinDownTick);

// One step of a drag of the base, as the window system's move loop delivers
// it: the move-about-to-happen notice, the move (whose notice re-seats the
// head again), then the pending repaint of the re-cut base. Back and forth
// by one pixel so that the base stays where it is.
void BM_BaseDragStep(benchmark::State& state) {
  SpinningFan fan;
  ui::Forms& app = *fan.app;
  fan.timer2().SetInterval(0);  // no tick falls due: the clock does not move here
  platform::Window& base = app.frmBase().window();
  auto* sim_base = static_cast<backends::sim::SimWindow*>(&base);
  platform::MoveListener* follower = sim_base->move_listener();
  if (!follower) {
    state.SkipWithError("the base's moves are not followed");
    return;
  }
  const int moves_before = sim_base->move_count();
  float step = 15;
  PerTick count(state);
  count.Begin();
  for (auto _ : state) {
    follower->WindowMoved(platform::MoveNotice::kMoving);
    base.Move(base.Left() + step, base.Top());
    fan.sim.ProcessPendingEvents();
    step = -step;
  }
  count.End();
  if (sim_base->move_count() - moves_before != static_cast<int>(state.iterations()))
    state.SkipWithError("the base did not move once per step");
  count.Report(static_cast<std::int64_t>(state.iterations()), "step");
}
BENCHMARK(BM_BaseDragStep);

}  // namespace
}  // namespace brizel::bench

BENCHMARK_MAIN();
