// The sim platform does what the real window systems do where the fan's
// logic could tell them apart (CONTRIBUTING.md, "Backends"): the platform
// contract on sim, in virtual time, and what only sim can script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/sim/sim_platform.h"
#include "tests/contract/contract.h"

namespace brizel::coretest {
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

// A step of a drag that the window system runs: every follower hears the
// step coming and then the move, the newest first.
TEST(SimPlatform, FollowersHearEachDragStepComingAndDone) {
  backends::sim::SimPlatform sim;
  platform::WindowSpec spec;
  spec.width = spec.height = 450;
  auto w = sim.NewWindow(spec);
  std::string log;
  Tag a(log, 'a'), b(log, 'b');
  w->FollowMoves(&a);
  w->FollowMoves(&b);
  sim.ScriptDrag({{1, 0}, {2, 1}});
  w->BeginDrag();
  EXPECT_EQ(log, "b~a~b.a.b~a~b.a.");
  EXPECT_EQ(static_cast<backends::sim::SimWindow&>(*w).left_px(), 3);
  w->StopFollowing(&b);
  w->StopFollowing(&a);
  EXPECT_EQ(static_cast<backends::sim::SimWindow&>(*w).move_listener(), nullptr);
}

// Qt and Win32 pass a change of the monitors on from the event loop, once
// the change is done: the listener reads the new desktop.
TEST(SimPlatform, AChangeOfTheMonitorsIsHeardFromTheEventLoopWithTheNewDesktop) {
  backends::sim::SimPlatform sim;
  struct Heard : platform::MonitorListener {
    explicit Heard(backends::sim::SimPlatform& sim) : sim(sim) {}
    void MonitorsChanged() override { seen.push_back(sim.Monitors()); }
    backends::sim::SimPlatform& sim;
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
}  // namespace brizel::coretest

// The platform contract in virtual time.
namespace brizel::contract {
ContractBackend* TheBackend(std::string*) {
  struct Sim final : ContractBackend {
    platform::Platform& Under() override { return sim; }
    void RunFor(int ms) override { sim.AdvanceBy(ms); }
    void Pass(int ms) override { sim.Spend(ms); }
    std::int64_t NowMs() override { return sim.now(); }
    bool VirtualClock() override { return true; }
    static const backends::sim::SimWindow& Of(platform::Window& w) { return static_cast<backends::sim::SimWindow&>(w); }
    PixelBox PlaceOnScreen(platform::Window& w) override {
      return {Of(w).left_px(), Of(w).top_px(), Of(w).width_px(), Of(w).height_px()};
    }
    bool ShownOnScreen(platform::Window& w) override { return w.Visible(); }
    bool AboveOnScreen(platform::Window& w) override { return sim.IsTopMost(w); }
    std::vector<PixelRect> OutlineOnScreen(platform::Window& w) override {
      std::vector<PixelRect> rects;
      for (const backends::sim::Rect& r : Of(w).Outline()) rects.push_back({r.left, r.top, r.right, r.bottom});
      return rects;
    }
    PixelBox PrimaryScreen() override { return {0, 0, sim.screen_width_px, sim.screen_height_px}; }
    int MonitorCount() override { return 1 + static_cast<int>(sim.other_monitors_px.size()); }
    std::string ExecutablePath() override {
      return sim.exe_directory + sim.path_separator + sim.exe_name + ".exe";
    }
    std::string ScratchFolder() override { return "C:\\Scratch"; }
    std::string UsePerUserFolder() override {
      return sim.settings_files.per_user_folder = "C:\\Scratch\\AppData\\Brizel";
    }
    void RestorePerUserFolder() override { sim.settings_files.per_user_folder.clear(); }
    void SetReplaceable(const std::string& path, bool replaceable) override {
      if (replaceable) {
        sim.settings_files.closed.erase(path);
      } else {
        sim.settings_files.closed.insert(path);
      }
    }
    std::optional<std::string> FileOnDisk(const std::string& path) override {
      const auto file = sim.files.find(path);
      if (file == sim.files.end()) return std::nullopt;
      return file->second;
    }
    bool FolderOnDisk(const std::string& path) override { return sim.settings_files.folders.count(path) != 0; }
    backends::sim::SimPlatform sim;
  };
  static Sim backend;
  return &backend;
}
}  // namespace brizel::contract
BRIZEL_PLATFORM_CONTRACT(Sim);

// The sim gives whatever declaration a test sets, and keeps every promise of
// a window under each: a backend that places no windows or keeps none above
// runs the same tables.
TEST(SimPlatform, HoldsToEveryDeclarationItCanGive) {
  using brizel::platform::OutlineCut;
  using brizel::platform::Placement;
  using brizel::platform::StayingAbove;
  const brizel::platform::WindowAbilities kDeclarations[] = {
      {Placement::kWhereAsked, StayingAbove::kKept, OutlineCut::kCut},
      {Placement::kNotPlaced, StayingAbove::kAsked, OutlineCut::kDrawnOnly},
      {Placement::kWhereAsked, StayingAbove::kNotKept, OutlineCut::kDrawnOnly},
      {Placement::kNotPlaced, StayingAbove::kNotKept, OutlineCut::kCut},
  };
  brizel::contract::ContractBackend& backend = *brizel::contract::TheBackend(nullptr);
  auto& sim = static_cast<brizel::backends::sim::SimPlatform&>(backend.Under());
  for (const brizel::platform::WindowAbilities& declared : kDeclarations) {
    sim.abilities = declared;
    std::vector<brizel::contract::ContractCase> cases;
    // Every table of a window's promises (timers, the environment and the
    // settings file do not depend on what the window system can do).
    for (auto table : {brizel::contract::WindowCases, brizel::contract::OutlineCases,
                       brizel::contract::MoveCases, brizel::contract::AbilityCases}) {
      for (brizel::contract::ContractCase& c : table()) cases.push_back(std::move(c));
    }
    for (const brizel::contract::ContractCase& c : cases) {
      SCOPED_TRACE(c.name + ", declared " + std::to_string(static_cast<int>(declared.placement)) +
                   std::to_string(static_cast<int>(declared.above)) +
                   std::to_string(static_cast<int>(declared.outlines)));
      c.run(backend);
    }
  }
  sim.abilities = {};
}
