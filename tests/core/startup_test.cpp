// Start-up: the settings file or its defaults, the command line's colour,
// the fixed-range step, and what start-up does with values out of range.
#include "app/command_line.h"
#include "tests/core/fixture.h"
#include "ui/commands.h"

namespace brizel::coretest {
namespace {

using app::POWER_OFF;

// A start without a settings file takes the first-run path. The test checks what reached the
// store, then the state held in memory, then that virtual time changes nothing while the power is
// off.
TEST_F(FanTest, FirstRunWritesTheEightDefaultsInOrderAndComesUpStill) {
  Start();
  EXPECT_EQ(KeysInOrder(sim.SettingsText()),
            (std::vector<std::string>{"FAN/SPEED", "FAN/POWER", "FAN/REMOCON", "FAN/COLOR",
                                      "KUBI/SWITCH", "KUBI/START", "KUBI/END", "KUBI/HEI",
                                      "LocationR/Left", "LocationR/Top"}));
  // The eight defaults in one save, then the closed remote's place in another.
  ASSERT_EQ(sim.saves.size(), 2u);
  // KUBI/END is saved as 12 although the running fan ends its range at 6. KUBI/SWITCH=1 is the
  // fixed range, whose end is worked out from the start (1 gives 1 to 6), so the stored end is not
  // used and the file keeps its own value.
  EXPECT_EQ(sim.saves[0], (std::vector<std::string>{"FAN/SPEED=2", "FAN/POWER=4", "FAN/REMOCON=NO",
                                                     "FAN/COLOR=0", "KUBI/SWITCH=1", "KUBI/START=1",
                                                     "KUBI/END=12", "KUBI/HEI=2"}));
  EXPECT_EQ(sim.saves[1], (std::vector<std::string>{"LocationR/Left=-120", "LocationR/Top=10350"}));
  // The remote was created by the lamps and closed again: its initial place.
  EXPECT_EQ(Ini("LocationR", "Left"), "-120");
  EXPECT_EQ(Ini("LocationR", "Top"), "10350");

  EXPECT_EQ(fan().nPower, POWER_OFF);
  EXPECT_EQ(fan().nSpeed, 2);
  EXPECT_EQ(fan().nHei, 2);
  EXPECT_EQ(fan().sRemocon, "NO");
  EXPECT_EQ(fan().nKubiSwitch, 1);
  EXPECT_EQ(fan().nKubiStart, 1);
  EXPECT_EQ(fan().nKubiEnd, 6);
  EXPECT_EQ(fan().nPos, 1);
  EXPECT_EQ(fan().nColor, 0);
  // Frame 12 is the picture of the still head. Nothing has been painted from the sequence yet,
  // even though nPos already stands at 1.
  EXPECT_EQ(fan().nLastFrame, 12);
  EXPECT_EQ(SlotOf(head()), 12);
  EXPECT_TRUE(head().Visible());
  EXPECT_TRUE(base().Visible());

  // Nothing ticks: the head stays on frame 12.
  const int paints = head().paint_count();
  sim.AdvanceBy(5000);
  EXPECT_EQ(Ticks(timer1()) + Ticks(timer2()), 0);
  EXPECT_EQ(fan().nLastFrame, 12);
  EXPECT_EQ(SlotOf(head()), 12);
  // The paint count was taken before the five seconds passed, so a repaint of the same frame would
  // fail here too, which the slot check alone would miss.
  EXPECT_EQ(head().paint_count(), paints);
}

TEST_F(FanTest, BothFanWindowsEndTopmostWithTheHeadAboveTheBase) {
  Start();
  EXPECT_TRUE(sim.IsTopMost(head()));
  EXPECT_TRUE(sim.IsTopMost(base()));
  const auto stack = sim.Stacking();
  // The assertion stops the test before stack.size() - 2 can wrap round on a shorter list.
  ASSERT_GE(stack.size(), 2u);
  // The stack runs from the bottom to the top, so back() is the uppermost window. The topmost flag
  // alone does not settle which of the two fan windows covers the other.
  EXPECT_EQ(stack.back(), &head());
  EXPECT_EQ(stack[stack.size() - 2], &base());
  EXPECT_EQ(base().picture(), platform::PictureId::kBase0);
}

// The stored colour is followed through three moments: the one in use, the one in the file after
// start-up, and the one in the file after the exit. The command line's colour reaches the file
// only at the exit, so the last two differ whenever a valid colour other than 0 is given.
struct ColorCase {
  const char* name;
  const char* command_line;
  bool stored;        // a settings file with COLOR=0 exists
  int color;          // the colour of the run
  const char* color_after;  // COLOR in the file after start-up
  const char* color_at_exit;
  bool warns;  // the run tells the user the text gives no colour
};

// Test names show the case's name, not its bytes.
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class CommandLineColor : public FanTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(CommandLineColor, WinsOverTheStoredColourAndIsWrittenBackAtExit) {
  const ColorCase& c = GetParam();
  // Without a stored file the first run writes COLOR=0 itself, so color_after is "0" in both kinds
  // of case. The file and the command line must both be in place before Start() reads them.
  if (c.stored) StoredFan({});
  sim.command_line = c.command_line;
  Start();
  EXPECT_EQ(fan().nColor, c.color);
  // The colour items follow one another from kCol0, so colour 2 is the item at kCol0 + 2.
  EXPECT_TRUE(menus()[ui::kCol0 + c.color].checked);
  EXPECT_EQ(head().last_paint().source, platform::HeadSheet(c.color));
  // This must be read before the exit click, which writes the running colour over it.
  EXPECT_EQ(Ini("FAN", "COLOR"), c.color_after);
  EXPECT_EQ(ExitCodeOf([&] { ui::mend_Click(*app); }), 0);
  EXPECT_EQ(Ini("FAN", "COLOR"), c.color_at_exit);
  EXPECT_EQ(!app::Color_Warning(c.command_line).empty(), c.warns);
}

// The text is read as a number, rounded half to even, then held against 0 to 3. "2.5" rounds to 2
// and is accepted, while "3.5" rounds to 4 and falls back to 0 with a warning. "0abc" counts as a
// 0 that was given and does not warn; "abc" has no number, so it gives the same colour but warns.
// Empty text means no colour was asked for, so it does not warn either.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineColor,
    ::testing::Values(ColorCase{"stored", "2", true, 2, "0", "2", false},
                      ColorCase{"first_run", "2", false, 2, "0", "2", false},
                      ColorCase{"not_a_number", "abc", true, 0, "0", "0", true},
                      ColorCase{"zero_then_text", "0abc", true, 0, "0", "0", false},
                      ColorCase{"empty", "", true, 0, "0", "0", false},
                      ColorCase{"huge", "99999999999999", false, 0, "0", "0", true},
                      ColorCase{"negative", "-3", false, 0, "0", "0", true},
                      ColorCase{"seven", "7", false, 0, "0", "0", true},
                      ColorCase{"half_to_even", "2.5", false, 2, "0", "2", false},
                      ColorCase{"rounds_out_of_range", "3.5", false, 0, "0", "0", true},
                      ColorCase{"a_long_option", "--colour", false, 0, "0", "0", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored colour has to differ from the fallback 0 here; with COLOR=0 in the file, a start that
// ignored the file would look the same.
TEST_F(FanTest, StoredColourIsReadOnlyWithoutACommandLine) {
  StoredFan({"FAN/COLOR=3"});
  Start();
  EXPECT_EQ(fan().nColor, 3);
  EXPECT_EQ(base().picture(), platform::PictureId::kBase3);
}

// An empty POWER alone marks a first run, and the other values are then dropped although they are
// valid. Each of them except START differs from its default, so one that survived would show:
// SPEED=0 has to become 2 and COLOR=3 has to become 0.
TEST_F(FanTest, EmptyPowerIsAFirstRunAndTheDefaultsOverwriteTheFile) {
  Settings({"[FAN]", "SPEED=0", "POWER=", "REMOCON=YES", "COLOR=3", "[KUBI]", "SWITCH=0",
            "START=1", "END=96", "HEI=0"});
  Start();
  EXPECT_EQ(fan().nSpeed, 2);
  EXPECT_EQ(fan().nPower, POWER_OFF);
  EXPECT_EQ(fan().sRemocon, "NO");
  EXPECT_EQ(Ini("FAN", "SPEED"), "2");
  EXPECT_EQ(Ini("FAN", "POWER"), "4");
  EXPECT_EQ(Ini("FAN", "COLOR"), "0");
  EXPECT_EQ(Ini("KUBI", "HEI"), "2");
}

// The comparison with "YES" respects case, so "yes" ends with the remote hidden and its item
// unchecked. The text itself is kept as read, and the exit writes it back in lower case.
TEST_F(FanTest, LowerCaseYesChecksTheRemoteItemThenSetRemoconUnchecksIt) {
  StoredFan({"FAN/REMOCON=yes"});
  Start();
  EXPECT_FALSE(menus()[ui::kRimoon].checked);
  // RimoLoaded() comes first so that remote() is reached only when that window exists.
  EXPECT_FALSE(app->RimoLoaded() && remote().Visible());
  EXPECT_TRUE(menus()[ui::kMFile].visible);
  EXPECT_EQ(ExitCodeOf([&] { ui::mend_Click(*app); }), 0);
  EXPECT_EQ(Ini("FAN", "REMOCON"), "yes");
}

// The first row of numbers is what the file holds, the second what the fan must make of it. A
// swing of 1 selects the fixed range of six and 0 the oscillating one, which uses the stored start
// and end.
struct LoopCase {
  const char* name;
  int speed, swing, start, end;
  int want_start, want_end, want_pos;
  int want_speed, want_power;
};

// Test names show the case's name, not its bytes.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class StoredLoop : public FanTest, public ::testing::WithParamInterface<LoopCase> {};

// The fixed-range step, and the one treatment each out-of-range value gets.
TEST_P(StoredLoop, StartUpKeepsTheSequenceIndexInsideTheTable) {
  const LoopCase& c = GetParam();
  // POWER=0 starts the fan running, so a want_power of POWER_OFF shows that start-up switched it
  // off because of the speed.
  StoredFan({"FAN/SPEED=" + std::to_string(c.speed), "FAN/POWER=0",
             "KUBI/SWITCH=" + std::to_string(c.swing), "KUBI/START=" + std::to_string(c.start),
             "KUBI/END=" + std::to_string(c.end)});
  Start();
  EXPECT_EQ(fan().nKubiStart, c.want_start);
  EXPECT_EQ(fan().nKubiEnd, c.want_end);
  EXPECT_EQ(fan().nPos, c.want_pos);
  EXPECT_EQ(fan().nSpeed, c.want_speed);
  EXPECT_EQ(fan().nPower, c.want_power);
  // Spinning for a while never leaves the table.
  for (int i = 0; i < 300; ++i) {
    // The 300 steps of 7 ms cover 2100 ms of virtual time. ASSERT ends the case at the first index
    // outside 0 to 95 instead of reporting every later step.
    sim.AdvanceBy(7);
    ASSERT_GE(fan().nPos, 0);
    ASSERT_LE(fan().nPos, 95);
  }
}

// A fixed range is the block of six that holds the start: 14 gives 13 to 18 and 95 gives 91 to 96.
// A start of 96 falls back to 1 to 6, as 0 and -7 do, because nPos begins at the start and the
// last index is 95. A bad oscillating range is replaced whole by 1 to 96, so 50 to 200 does not
// keep its 50. A bad speed becomes 2 and also turns the power off.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredLoop,
    ::testing::Values(LoopCase{"fixed_from_14", 2, 1, 14, 40, 13, 18, 13, 2, 0},
                      LoopCase{"oscillating_as_read", 2, 0, 1, 96, 1, 96, 1, 2, 0},
                      LoopCase{"narrow_loop_as_read", 2, 0, 7, 12, 7, 12, 7, 2, 0},
                      LoopCase{"fixed_from_0", 2, 1, 0, 0, 1, 6, 1, 2, 0},
                      LoopCase{"fixed_from_95", 2, 1, 95, 0, 91, 96, 91, 2, 0},
                      LoopCase{"fixed_from_96", 2, 1, 96, 0, 1, 6, 1, 2, 0},
                      LoopCase{"fixed_negative", 2, 1, -7, 0, 1, 6, 1, 2, 0},
                      LoopCase{"oscillating_from_0", 2, 0, 0, 96, 1, 96, 1, 2, 0},
                      LoopCase{"oscillating_past_end", 2, 0, 50, 200, 1, 96, 1, 2, 0},
                      LoopCase{"oscillating_reversed", 2, 0, 60, 10, 1, 96, 1, 2, 0},
                      LoopCase{"oscillating_at_96", 2, 0, 96, 96, 1, 96, 1, 2, 0},
                      LoopCase{"speed_5", 5, 1, 1, 6, 1, 6, 1, 2, POWER_OFF},
                      LoopCase{"speed_negative", -1, 1, 1, 6, 1, 6, 1, 2, POWER_OFF}),
    [](const auto& info) { return std::string(info.param.name); });

// The values -1 and 3 lie just outside 0 to 2, and 2000000000 still fits 32 bits, so it tests the
// range and not the conversion. Each value gets its own start.
TEST_F(FanTest, HeightOutOfRangeIsLow) {
  for (int hei : {-1, 3, 2000000000}) {
    SCOPED_TRACE(hei);
    StoredFan({"KUBI/HEI=" + std::to_string(hei)});
    Start();
    EXPECT_EQ(fan().nHei, 2);
    EXPECT_TRUE(menus()[ui::kMbiyoyo0 + 2].checked);
    EXPECT_EQ(SlotOf(base()), app::kSlotBaseLow);
  }
}

TEST_F(FanTest, HostileSettingsFilesStartAValidFan) {
  static const char kBinary[] = "[FAN]\r\nPOWER=0\x00\x01\xff\r\nSPEED=\xff\xfe\r\nCOLOR=\x80";
  // The explicit length keeps the NUL inside kBinary, where a plain C string would end, and leaves
  // out the closing one. The other texts bring numbers beyond 32 bits, a repeated section, a value
  // of 5000 digits, the 32-bit extremes and a very long line of brackets.
  const std::vector<std::string> files = {
      std::string(kBinary, sizeof kBinary - 1),
      "[FAN]\nPOWER=0\nSPEED=99999999999999999999\nCOLOR=-99999999999\n[KUBI]\nHEI=1e9\n",
      "[FAN]\nPOWER=0\n[FAN]\nPOWER=4\nSPEED=1\n[KUBI]\nSTART=" + std::string(5000, '9') + "\n",
      "[KUBI]\nSWITCH=0\nSTART=-2147483648\nEND=2147483647\n[FAN]\nPOWER=1\n",
      std::string(100000, '[') + "\n[FAN]\nPOWER=0\n",
  };
  for (const std::string& text : files) {
    sim.SettingsText() = text;
    Start();
    // Only the ranges are checked, since the point is a usable state whatever the text says, not
    // one particular reading of it.
    EXPECT_GE(fan().nColor, 0);
    EXPECT_LE(fan().nColor, 3);
    EXPECT_GE(fan().nSpeed, 0);
    EXPECT_LE(fan().nSpeed, 3);
    EXPECT_GE(fan().nHei, 0);
    EXPECT_LE(fan().nHei, 2);
    for (int i = 0; i < 100; ++i) {
      sim.AdvanceBy(3);
      ASSERT_GE(fan().nPos, 0);
      ASSERT_LE(fan().nPos, 95);
    }
  }
}

// Stepping to 499 ms and then one more pins the tick to exactly 500 ms. The interval of timer1 is
// 0 afterwards, which stops it, so five more seconds leave its count at 1.
TEST_F(FanTest, PowerOnAtStartGivesExactlyOneSpinDownTickAfter500ms) {
  StoredFan({"FAN/SPEED=3", "FAN/POWER=0", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  EXPECT_EQ(timer2().Interval(), 80);
  sim.AdvanceBy(499);
  EXPECT_EQ(Ticks(timer1()), 0);
  sim.AdvanceBy(1);
  EXPECT_EQ(Ticks(timer1()), 1);
  EXPECT_EQ(timer1().Interval(), 0);
  sim.AdvanceBy(5000);
  EXPECT_EQ(Ticks(timer1()), 1);
  // Both timers stepped the sequence: one index per tick of either.
  EXPECT_EQ(fan().nPos, (1 + Ticks(timer1()) + Ticks(timer2())) % 96);
}

TEST_F(FanTest, TheFirstTickAfterStartShowsPositionOne) {
  StoredFan({"FAN/POWER=0", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  sim.LogPaints(true);
  AdvanceToNextTick(timer2());
  // A tick paints the current position and then moves on, so position 1 shows as slot 13 while
  // nPos already reads 2.
  EXPECT_EQ(SlotOf(head()), 13);
  EXPECT_EQ(head().last_paint().src_x, 140);
  EXPECT_EQ(head().last_paint().src_y, 35);
  EXPECT_EQ(fan().nPos, 2);
}

TEST_F(FanTest, RemoteOnWithoutAPlaceStandsBesideTheHeadsInitialPlace) {
  StoredFan({"FAN/REMOCON=YES"});
  Start();
  // -2505 + 450 is clamped to 0; the Top is the head's initial 7785.
  EXPECT_EQ(remote().Left(), 0);
  EXPECT_EQ(remote().Top(), 7785);
  EXPECT_TRUE(remote().Visible());
  EXPECT_TRUE(sim.IsTopMost(remote()));
}

}  // namespace
}  // namespace brizel::coretest
