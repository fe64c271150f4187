// The base: its outline per height, dragging it, and the height command.
#include "app/settings.h"
#include "tests/core/fixture.h"
#include "ui/commands.h"

namespace brizel::coretest {
namespace {

TEST_F(FanTest, TheBaseIsCutForItsHeightAndSeatsTheHead) {
  struct Case {
    int hei, slot;
    float lift;
  };
  for (const Case c : {Case{0, 31, 150}, Case{1, 30, 75}, Case{2, 29, 0}}) {
    SCOPED_TRACE(c.hei);
    StoredFan({"KUBI/HEI=" + std::to_string(c.hei)});
    sim.SettingsText() += "[Location]\r\nLeft=3000\r\nTop=4500\r\n";
    Start();
    EXPECT_EQ(SlotOf(base()), c.slot);
    EXPECT_EQ(base().Width(), 510);
    EXPECT_EQ(base().Height(), 705);
    // The stored place is the head's; the base stands under it.
    EXPECT_EQ(head().Left(), 3000);
    EXPECT_EQ(head().Top(), 4500);
    EXPECT_EQ(base().Left(), 3015);
    EXPECT_EQ(base().Top(), 4500 + c.lift);
    EXPECT_NE(base().move_listener(), nullptr) << "the base's moves are followed";
  }
}

TEST_F(FanTest, DraggingTheBaseCarriesTheHeadAtEveryStep) {
  StoredFan({"KUBI/HEI=0"});
  Start();
  // Every step: the head sits at the seat of where the base stands then.
  struct Probe : platform::MoveListener {
    FanTest* test;
    platform::MoveListener* fans;
    int checked = 0;
    void WindowMoved(platform::MoveNotice m) override {
      fans->WindowMoved(m);
      EXPECT_EQ(test->head().Left(), test->base().Left() - 15);
      EXPECT_EQ(test->head().Top(), test->base().Top() - 150);
      ++checked;
    }
  } probe;
  probe.test = this;
  probe.fans = base().move_listener();
  // Heard first, as the newest follower: the fan's own handler runs inside it.
  base().FollowMoves(&probe);
  sim.ScriptDrag({{5, 0}, {5, 3}, {-20, 7}, {1, 1}});
  const float left = base().Left(), top = base().Top();
  base().MouseDown(platform::kLeftButton);
  EXPECT_EQ(sim.drags(), 1);
  EXPECT_EQ(probe.checked, 8);  // two notices a step
  EXPECT_EQ(base().Left(), left - 9 * 15);
  EXPECT_EQ(base().Top(), top + 11 * 15);
  EXPECT_EQ(head().Left(), base().Left() - 15);
  EXPECT_EQ(head().Top(), base().Top() - 150);
  EXPECT_EQ(SlotOf(base()), 31);
  base().StopFollowing(&probe);
}

TEST_F(FanTest, HeightCommandMovesTheHeadAndReCutsTheBase) {
  StoredFan({"KUBI/HEI=0"});
  Start();
  const float base_left = base().Left(), base_top = base().Top();
  const float head_top = head().Top();
  ui::mbiyoyo_Click(*app, 2);
  EXPECT_EQ(head().Top(), head_top + 150);
  EXPECT_EQ(SlotOf(base()), 29);
  EXPECT_EQ(base().Left(), base_left);
  EXPECT_EQ(base().Top(), base_top);
  EXPECT_EQ(fan().nHei, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(menus()[ui::kMbiyoyo0 + i].checked, i == 2);
  ui::mbiyoyo_Click(*app, 1);
  EXPECT_EQ(head().Top(), base_top - 75);
  EXPECT_EQ(SlotOf(base()), 30);
}

TEST_F(FanTest, HeightOutsideTheSeatsMovesNothingAndStillShowsTheBase) {
  Start();
  const float head_left = head().Left();
  const int cuts = base().outline_changes();
  fan().nHei = 7;
  base().Hide();
  ui::Move_Head(*app);
  EXPECT_EQ(head().Left(), head_left);
  EXPECT_EQ(base().outline_changes(), cuts);
  EXPECT_TRUE(base().Visible());
}

// A close from the window system (Alt+F4) on the head or the base ends the
// fan as its exit does, and nothing follows the base's moves any more; on the
// remote it puts the remote away and the fan runs on.
TEST_F(FanTest, ACloseRequestOnTheHeadOrTheBaseEndsTheFanAsItsExitDoes) {
  for (const bool on_head : {false, true}) {
    SCOPED_TRACE(on_head ? "head" : "base");
    StoredFan({"FAN/SPEED=1", "FAN/POWER=0", "FAN/COLOR=2", "KUBI/SWITCH=0", "KUBI/END=96",
               "KUBI/HEI=0"});
    Start();
    sim.ScriptDrag({{-20, 10}});
    base().MouseDown(platform::kLeftButton);
    sim.writes.clear();
    backends::sim::SimWindow& closed = on_head ? head() : base();
    EXPECT_EQ(ExitCodeOf([&] { closed.listener()->QueryUnload(); }), 0);
    EXPECT_EQ(base().move_listener(), nullptr);
    EXPECT_FALSE(head().Visible());
    ASSERT_EQ(sim.writes.size(), 10u);
    EXPECT_EQ(sim.writes[0], "FAN/SPEED=1");
    EXPECT_EQ(sim.writes[8], "Location/Left=" + app::Position_Text(head().Left()));
    EXPECT_EQ(sim.writes[9], "Location/Top=" + app::Position_Text(head().Top()));
    EXPECT_EQ(Ini("Location", "Left"), app::Position_Text(base().Left() - 15));
  }
}

TEST_F(FanTest, ACloseRequestOnTheRemotePutsItAwayAsSwitchingItOffDoes) {
  StoredFan({"FAN/SPEED=1", "FAN/POWER=0", "FAN/REMOCON=YES", "FAN/COLOR=2", "KUBI/SWITCH=0",
             "KUBI/END=96", "KUBI/HEI=0"});
  Start();
  ASSERT_TRUE(remote().Visible());
  remote().Move(4500, 3000);
  remote().listener()->QueryUnload();
  EXPECT_EQ(fan().sRemocon, "NO");
  EXPECT_FALSE(menus()[ui::kRimoon].checked);
  EXPECT_TRUE(menus()[ui::kMFile].visible);
  EXPECT_EQ(Ini("LocationR", "Left"), "4500");
  EXPECT_TRUE(head().Visible());
  EXPECT_EQ(ExitCodeOf([&] { ui::mend_Click(*app); }), 0);
  EXPECT_EQ(Ini("FAN", "REMOCON"), "NO");
  EXPECT_EQ(Ini("LocationR", "Left"), "4500");
}

}  // namespace
}  // namespace brizel::coretest
