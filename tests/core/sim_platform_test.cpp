// The sim platform does what the real window systems do where the fan's
// logic could tell them apart (CONTRIBUTING.md, "Backends").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "tests/core/timer_contract.h"

namespace brizel::testing {
namespace {

struct Tag : platform::MoveListener {
  Tag(std::string& log, char name) : log(log), name(name) {}
  void WindowMoved(platform::MoveNotice notice) override {
    log += name;
    log += notice == platform::MoveNotice::kMoving ? '~' : '.';
  }
  std::string& log;
  char name;
};

std::unique_ptr<platform::Window> AWindow(sim::SimPlatform& sim) {
  platform::WindowSpec spec;
  spec.width = spec.height = 450;
  return sim.NewWindow(spec);
}

// Qt and Win32 tell every follower of a window of its moves, the newest first.
TEST(SimPlatform, FollowersHearMovesNewestFirst) {
  sim::SimPlatform sim;
  auto w = AWindow(sim);
  std::string log;
  Tag a(log, 'a'), b(log, 'b');
  sim.FollowMoves(*w, &a);
  sim.FollowMoves(*w, &b);
  sim.FollowMoves(*w, &a);  // once only

  w->Move(150, 0);
  EXPECT_EQ(log, "b.a.");
  log.clear();
  sim.ScriptDrag({{1, 0}});
  sim.BeginDrag(*w);
  EXPECT_EQ(log, "b~a~b.a.") << "a drag step: both hear the step coming and the move";

  log.clear();
  sim.StopFollowing(*w, &b);
  w->Move(300, 0);
  EXPECT_EQ(log, "a.") << "b stopping leaves a";
  sim.StopFollowing(*w, &a);
  w->Move(450, 0);
  EXPECT_EQ(log, "a.");
  EXPECT_EQ(static_cast<sim::SimWindow&>(*w).move_listener(), nullptr);
}

// A follower that stops inside its own notice hears nothing more, and the
// ones after it still hear this move.
TEST(SimPlatform, AFollowerMayStopWhileItIsTold) {
  sim::SimPlatform sim;
  auto w = AWindow(sim);
  std::string log;
  Tag a(log, 'a');
  struct Stopper : platform::MoveListener {
    sim::SimPlatform* sim;
    platform::Window* window;
    std::string* log;
    void WindowMoved(platform::MoveNotice) override {
      *log += 's';
      sim->StopFollowing(*window, this);
    }
  } stopper;
  stopper.sim = &sim;
  stopper.window = w.get();
  stopper.log = &log;
  sim.FollowMoves(*w, &a);
  sim.FollowMoves(*w, &stopper);
  w->Move(150, 0);
  w->Move(300, 0);
  EXPECT_EQ(log, "sa.a.");
}

struct Counter : platform::TimerListener {
  int ticks = 0;
  void Tick() override { ++ticks; }
};

// Qt and Win32 start the countdown afresh whenever a timer is enabled,
// also when it is enabled already.
TEST(SimPlatform, EnablingAnEnabledTimerStartsItsCountdownAfresh) {
  sim::SimPlatform sim;
  Counter counter;
  auto timer = sim.CreateTimer(&counter);
  timer->SetInterval(100);
  timer->SetEnabled(true);
  sim.AdvanceBy(60);
  timer->SetEnabled(true);
  sim.AdvanceBy(99);
  EXPECT_EQ(counter.ticks, 0) << "due 100 ms after the second enabling, not the first";
  sim.AdvanceBy(1);
  EXPECT_EQ(counter.ticks, 1);
  timer->SetEnabled(false);
  timer->SetEnabled(false);
  sim.AdvanceBy(500);
  EXPECT_EQ(counter.ticks, 1) << "disabling twice arms nothing";
}

// Qt and Win32 pass a change of the monitors on from the event loop, once
// the change is done: the listener reads the new desktop.
TEST(SimPlatform, AChangeOfTheMonitorsIsHeardFromTheEventLoopWithTheNewDesktop) {
  sim::SimPlatform sim;
  struct Heard : platform::MonitorListener {
    explicit Heard(sim::SimPlatform& sim) : sim(sim) {}
    void MonitorsChanged() override { seen.push_back(sim.Monitors()); }
    sim::SimPlatform& sim;
    std::vector<std::vector<platform::Monitor>> seen;
  } heard(sim);
  sim.SetMonitorListener(&heard);
  sim.ChangeMonitors(800, 600, {{800, 0, 1600, 600}});
  EXPECT_TRUE(heard.seen.empty()) << "heard before the event loop ran";
  sim.ProcessPendingEvents();
  ASSERT_EQ(heard.seen.size(), 1u);
  ASSERT_EQ(heard.seen[0].size(), 2u);
  EXPECT_EQ(heard.seen[0][0].width, 800 * 15);
  EXPECT_EQ(heard.seen[0][1].left, 800 * 15);
  // Nobody listening: the change happens, unheard.
  sim.SetMonitorListener(nullptr);
  sim.ChangeMonitors(1024, 768, {});
  sim.ProcessPendingEvents();
  EXPECT_EQ(heard.seen.size(), 1u);
  EXPECT_EQ(sim.Monitors().size(), 1u);
}

}  // namespace
}  // namespace brizel::testing

// The timer table in virtual time.
namespace brizel::timer_contract {
TimerBackend* TheTimerBackend(std::string*) {
  struct Sim final : TimerBackend {
    platform::EventLoop& Loop() override { return sim; }
    void RunFor(int ms) override { sim.AdvanceBy(ms); }
    void Pass(int ms) override { sim.Spend(ms); }
    std::int64_t NowMs() override { return sim.now(); }
    sim::SimPlatform sim;
  };
  static Sim backend;
  return &backend;
}
INSTANTIATE_TEST_SUITE_P(Sim, TimerContract, ::testing::ValuesIn(TimerCases()), TimerCaseName);
}  // namespace brizel::timer_contract
