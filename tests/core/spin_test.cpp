// The spin timers in virtual time: stepping, spin-down, oscillation range,
// the hold rule, and what runs in the middle of a tick.
#include "anim/spin.h"
#include "tests/core/fixture.h"
#include "ui/commands.h"

namespace brizel::coretest {
namespace {

using app::POWER_OFF;

class SpinTest : public FanTest {
 protected:
  // Power on at `speed`, head oscillating, no spin-down tick left over.
  void StartSpinning(int speed, int swing = 0, int start = 1, int end = 96) {
    StoredFan({"FAN/SPEED=" + std::to_string(speed), "FAN/POWER=0",
               "KUBI/SWITCH=" + std::to_string(swing), "KUBI/START=" + std::to_string(start),
               "KUBI/END=" + std::to_string(end)});
    Start();
    sim.AdvanceBy(600);  // past the single 500 ms Timer1 tick
    ASSERT_EQ(timer1().Interval(), 0);
  }
  // The positions shown by the next `n` Timer2 ticks.
  std::vector<int> Shown(int n) {
    std::vector<int> shown;
    for (int i = 0; i < n; ++i) {
      shown.push_back(fan().nPos);
      AdvanceToNextTick(timer2());
    }
    return shown;
  }
  // Timer1's interval after each spin-down tick, until it stops.
  std::vector<int> SpinDownIntervals() {
    std::vector<int> intervals;
    while (timer1().Interval() > 0 && intervals.size() < 200) {
      AdvanceToNextTick(timer1());
      intervals.push_back(timer1().Interval());
    }
    return intervals;
  }
};

TEST_F(SpinTest, SpinDownFrom80And40Milliseconds) {
  StartSpinning(3);
  ui::mFileNameP_Click(*app);
  EXPECT_EQ(timer1().Interval(), 80);
  EXPECT_EQ(timer2().Interval(), 0);
  std::vector<int> from80;
  for (int i = 0; i < 3; ++i) {
    AdvanceToNextTick(timer1());
    from80.push_back(timer1().Interval());
  }
  EXPECT_FLOAT_EQ(fan().sngDownFactor, 1.01f);  // at the third tick
  EXPECT_NEAR(fan().sngDownInterval, 106.48f, 0.01f);
  for (int v : SpinDownIntervals()) from80.push_back(v);
  EXPECT_EQ(from80, (std::vector<int>{80, 88, 97, 106, 108, 109, 110, 111, 112, 113, 0}));

  ui::mFileName_Click(*app, 2);  // a speed while off stops nothing new: all still
  ui::mFileNameP_Click(*app);
  sim.AdvanceBy(100);
  ui::mFileNameP_Click(*app);
  EXPECT_EQ(SpinDownIntervals(),
            (std::vector<int>{40, 44, 48, 53, 59, 64, 71, 78, 86, 94, 104, 105, 106, 107, 108,
                              109, 110, 111, 112, 113, 0}));
}

// The pace of each speed over one second of the virtual clock: the top speed
// asks for 1 ms and ticks at the timers' 10 ms floor, a hundred steps and a
// hundred outlines a second (no two positions in a row share an outline); the
// others tick as they ask.
TEST_F(SpinTest, StepsASecondAtEverySpeed) {
  struct Pace {
    int interval_asked, steps;
  };
  const Pace pace[4] = {{1, 100}, {20, 50}, {40, 25}, {80, 12}};
  for (int speed = 0; speed < 4; ++speed) {
    SCOPED_TRACE(speed);
    StartSpinning(speed);
    EXPECT_EQ(timer2().Interval(), pace[speed].interval_asked);
    AdvanceToNextTick(timer2());  // the second counted from a tick
    const int ticks = Ticks(timer2()), steps = fan().nPos, cuts = head().outline_changes();
    sim.AdvanceBy(1000);
    EXPECT_EQ(Ticks(timer2()) - ticks, pace[speed].steps);
    // Positions 1 to 96, round and round.
    EXPECT_EQ((fan().nPos - steps + 96) % 96, pace[speed].steps % 96);
    EXPECT_EQ(head().outline_changes() - cuts, pace[speed].steps);
    EXPECT_EQ(Ticks(timer1()), 1) << "a spin-down tick beside the spin";  // the start-up's one
  }
}

TEST_F(SpinTest, SpinDownTickCountsFromEverySpeed) {
  const int expected[4] = {57, 30, 21, 11};
  // The first spin-down tick comes one speed interval after power-off, the
  // 1 ms of the top speed floored to the timers' 10 ms.
  const int first_after_ms[4] = {10, 20, 40, 80};
  for (int speed = 0; speed < 4; ++speed) {
    SCOPED_TRACE(speed);
    StartSpinning(speed);
    ui::mFileNameP_Click(*app);
    const int before = Ticks(timer1());
    const std::int64_t off_at = sim.now();
    AdvanceToNextTick(timer1());
    EXPECT_EQ(sim.now() - off_at, first_after_ms[speed]);
    const auto intervals = SpinDownIntervals();
    EXPECT_EQ(Ticks(timer1()) - before, expected[speed]);
    EXPECT_EQ(intervals.back(), 0);
    EXPECT_EQ(*std::max_element(intervals.begin(), intervals.end()), 113);
    // Still: nothing ticks any more.
    const int t1 = Ticks(timer1()), t2 = Ticks(timer2());
    sim.AdvanceBy(2000);
    EXPECT_EQ(Ticks(timer1()), t1);
    EXPECT_EQ(Ticks(timer2()), t2);
  }
}

TEST_F(SpinTest, EachTickCutsThenPaintsTheFrameAndStepsThePosition) {
  StartSpinning(2);
  fan().nPos = 40;
  sim.LogPaints(true);
  AdvanceToNextTick(timer2());
  EXPECT_EQ(SlotOf(head()), 7);  // sngSeq(40)
  ASSERT_GE(head().paints().size(), 2u);
  // The new outline's repaint shows the frame drawn before; then the tick
  // paints its own frame.
  const auto& p = head().paints();
  EXPECT_EQ(p.back().src_x, 35 * 2);
  EXPECT_EQ(p.back().src_y, 35 * 1);
  EXPECT_EQ(fan().nLastFrame, 7);
  EXPECT_EQ(fan().nPos, 41);
  EXPECT_TRUE(timer2().Enabled());
}

TEST_F(SpinTest, OscillationRangeFromEachCaller) {
  // From the menu: the loop narrows to the group of 40; nPos is kept.
  StartSpinning(3);
  fan().nPos = 40;
  ASSERT_TRUE(menus()[ui::kMkubi].checked);
  ui::mkubi_Click(*app);
  EXPECT_EQ(fan().nKubiStart, 37);
  EXPECT_EQ(fan().nKubiEnd, 42);
  EXPECT_EQ(Shown(9), (std::vector<int>{40, 41, 36, 37, 38, 39, 40, 41, 36}));
  // Switched on again at 40: the whole sequence.
  fan().nPos = 40;
  ui::mkubi_Click(*app);
  EXPECT_EQ(fan().nKubiStart, 1);
  EXPECT_EQ(fan().nKubiEnd, 96);
  EXPECT_EQ(Shown(4), (std::vector<int>{40, 41, 42, 43}));
  // The whole loop wraps from 95 to 0 without a gap.
  fan().nPos = 94;
  EXPECT_EQ(Shown(4), (std::vector<int>{94, 95, 0, 1}));
}

TEST_F(SpinTest, OscillationSwitchedOffFromTheRemoteStartsTheGroup) {
  StoredFan({"FAN/SPEED=3", "FAN/POWER=0", "FAN/REMOCON=YES", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  sim.AdvanceBy(600);
  fan().nPos = 40;
  remote().ControlDown(3, platform::kLeftButton);
  remote().ControlUp(3, platform::kLeftButton);
  EXPECT_EQ(fan().nKubiStart, 37);
  EXPECT_EQ(fan().nKubiEnd, 42);
  EXPECT_EQ(Shown(7), (std::vector<int>{37, 38, 39, 40, 41, 36, 37}));
}

TEST_F(SpinTest, HoldRule) {
  struct Case {
    const char* name;
    int pos, swing, buttons;
    int want_pos;
    int want_hold;
  };
  const Case cases[] = {
      {"mark_at_0", 0, 0, 1, 87, 0},     {"mark_at_12", 12, 0, 1, 3, 12},
      {"mark_at_24", 24, 0, 1, 15, 24},  {"mark_at_90", 90, 0, 1, 81, 90},
      {"six_wraps", 6, 0, 1, 93, 6},     {"left_and_right", 12, 0, 3, 12, app::HOLD_NONE},
      {"right_only", 12, 0, 2, 12, app::HOLD_NONE},
      {"fixed_head", 12, 1, 1, 12, app::HOLD_NONE},
      {"not_a_group_start", 13, 0, 1, 13, app::HOLD_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::FanState fan;
    fan.nHold = app::HOLD_NONE;
    fan.nPos = c.pos;
    fan.nKubiSwitch = c.swing;
    anim::Hold_Rule(fan, c.buttons);
    EXPECT_EQ(fan.nPos, c.want_pos);
    EXPECT_EQ(fan.nHold, c.want_hold);
  }
}

TEST_F(SpinTest, HoldingTheSweepingHeadKeepsItShortOfTheMark) {
  StartSpinning(1);
  fan().nPos = 48;
  head().MouseMove(platform::kLeftButton);
  EXPECT_EQ(fan().nHold, 48);
  EXPECT_EQ(fan().nPos, 39);
  // Moving the mouse all the while: every time the sweep reaches the mark it
  // is set back again, so it never passes 48.
  for (int i = 0; i < 60; ++i) {
    AdvanceToNextTick(timer2());
    head().MouseMove(platform::kLeftButton);
    ASSERT_LE(fan().nPos, 48);
  }
  // A mouse-up on the base ends the hold; the next hold sets a fresh mark.
  base().MouseUp(platform::kLeftButton);
  EXPECT_EQ(fan().nHold, app::HOLD_NONE);
  fan().nPos = 60;
  head().MouseMove(platform::kLeftButton);
  EXPECT_EQ(fan().nHold, 60);
  EXPECT_EQ(fan().nPos, 51);
  head().MouseUp(platform::kRightButton);  // any button ends it (and opens the menu)
  EXPECT_EQ(fan().nHold, app::HOLD_NONE);
}

TEST_F(SpinTest, PowerOnDuringASpinDownRunsBothTimersOnOnePosition) {
  StartSpinning(1);
  ui::mFileNameP_Click(*app);  // off: spin-down from 20 ms
  AdvanceToNextTick(timer1());
  ui::mFileNameP_Click(*app);  // on again: the spin-down goes on by itself
  EXPECT_EQ(timer2().Interval(), 20);
  EXPECT_GT(timer1().Interval(), 0);
  const int t1 = Ticks(timer1()), t2 = Ticks(timer2()), pos = fan().nPos;
  sim.AdvanceBy(1000);
  const int steps = (Ticks(timer1()) - t1) + (Ticks(timer2()) - t2);
  EXPECT_GT(Ticks(timer1()) - t1, 5);
  EXPECT_EQ(fan().nPos, (pos + steps) % 96);
  sim.AdvanceBy(5000);
  EXPECT_EQ(timer1().Interval(), 0);  // it stopped by itself
  EXPECT_EQ(timer2().Interval(), 20);  // still spinning
}

TEST_F(SpinTest, TheOtherTimersTickRunsInsideATick) {
  // Speed 1 puts a Timer2 tick at 500 ms, when the single spin-down tick of
  // a start with the power on is due too: the spin-down tick comes first,
  // and Timer2's runs inside it, between its cut and its paint.
  StoredFan({"FAN/SPEED=1", "FAN/POWER=0", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  sim.AdvanceBy(499);
  const int pos = fan().nPos;
  const int t2 = Ticks(timer2());
  sim.LogPaints(true);
  sim.AdvanceBy(1);
  EXPECT_EQ(Ticks(timer1()), 1);
  EXPECT_EQ(Ticks(timer2()), t2 + 1);
  // Both took the same position; each stepped it once.
  EXPECT_EQ(fan().nPos, pos + 2);
  const auto& paints = head().paints();
  ASSERT_GE(paints.size(), 2u);
  const int frame = static_cast<int>(fan().sngSeq[pos]);
  EXPECT_EQ(paints[paints.size() - 1].src_x, fan().nSrcX[frame]);
  EXPECT_EQ(paints[paints.size() - 2].src_x, fan().nSrcX[frame]);
}

TEST_F(SpinTest, AMenuCommandAndARepaintRunInsideATick) {
  StartSpinning(2);
  fan().nPos = 20;  // frame 3, while 12 is the frame drawn last
  sim.LogPaints(true);
  const int frame_before = fan().nLastFrame;
  bool ran_inside = false;
  sim.PostDuringNextTick(timer2(), [&] {
    ran_inside = !timer2().Enabled();  // its tick is running
    ui::mFileNameP_Click(*app);        // power off, from the menu
  });
  AdvanceToNextTick(timer2());
  EXPECT_TRUE(ran_inside);
  // The command ran before the paint: the tick still paints its frame and
  // steps on, but leaves Timer2 idle, the spin-down started from 40 ms.
  const auto& paints = head().paints();
  ASSERT_GE(paints.size(), 2u);
  EXPECT_EQ(paints[paints.size() - 2].src_x, fan().nSrcX[frame_before]);  // the repaint
  EXPECT_EQ(paints.back().src_x, fan().nSrcX[3]);
  EXPECT_EQ(fan().nPos, 21);
  EXPECT_EQ(timer2().Interval(), 0);
  EXPECT_TRUE(timer2().Enabled());
  EXPECT_EQ(timer1().Interval(), 40);
}

TEST_F(SpinTest, AModalMenuInsideATickHoldsTheTickAndKeepsItsTimerOff) {
  StartSpinning(2);
  bool timer2_off_while_open = false;
  sim.ChooseInNextPopup(-1, [&] {
    timer2_off_while_open = !timer2().Enabled();
    sim.AdvanceBy(200);  // the menu stays open for a while: Timer2 cannot tick
  });
  const int t2 = Ticks(timer2());
  sim.PostDuringNextTick(timer2(), [&] { head().MouseUp(platform::kRightButton); });
  AdvanceToNextTick(timer2());
  EXPECT_TRUE(timer2_off_while_open);
  EXPECT_EQ(Ticks(timer2()), t2 + 1);
}

// Where outlines are only drawn, a press handled inside a tick, between its
// cut and its paint, is tested against the outline the head has then: the
// next frame's, not the one still drawn.
TEST_F(SpinTest, APressInsideATickIsTestedAgainstTheOutlineJustCut) {
  sim.abilities.outlines = platform::OutlineCut::kDrawnOnly;
  StartSpinning(2);
  auto inside = [&](int slot, int x, int y) {
    const app::RGN_DATA& data = fan().RGN[slot];
    for (int i = 0; i < data.nCount; ++i) {
      const std::int32_t* r = data.rect(i);
      if (x >= r[0] && x < r[2] && y >= r[1] && y < r[3]) return true;
    }
    return false;
  };
  // A point the outline the next tick cuts takes and the drawn one does not.
  const int drawn = fan().nLastFrame;
  const int next = static_cast<int>(fan().sngSeq[fan().nPos]);
  int px = -1, py = -1;
  for (int y = 0; y < 35 && px < 0; ++y) {
    for (int x = 0; x < 35 && px < 0; ++x) {
      if (inside(next, x, y) && !inside(drawn, x, y)) px = x, py = y;
    }
  }
  ASSERT_GE(px, 0) << "frames " << drawn << " and " << next << " have the same outline";
  const std::size_t popups = sim.popups().size();
  sim.PostDuringNextTick(timer2(), [&] {
    head().MouseDown(platform::kRightButton, static_cast<float>(px), static_cast<float>(py));
    head().MouseUp(platform::kRightButton, static_cast<float>(px), static_cast<float>(py));
  });
  AdvanceToNextTick(timer2());
  EXPECT_EQ(sim.popups().size() - popups, 1u) << "the press at " << px << "," << py << " was left alone";
}

}  // namespace
}  // namespace brizel::coretest
