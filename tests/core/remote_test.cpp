// The remote: where it stands, what its buttons do, and its life cycle.
#include "backends/common/circle_rows.h"
#include "anim/spin.h"
#include "art/pictures.h"
#include "platform/twips.h"
#include "tests/core/fixture.h"
#include "ui/commands.h"
#include "ui/show_power.h"

namespace brizel::coretest {
namespace {

using ui::kLampDim;
using ui::kLampLit;
using app::POWER_OFF;

// Checks the remote window against the simulated platform: where it opens, how its four buttons
// change the fan, and what its lamps and outline show. A test writes the stored settings, calls
// Start, which reads them, then sends presses or menu clicks and reads back the window, the fan's
// state and the timers. Two scales run backwards here: power 0 means on, and speed 0 is the
// fastest with 3 the slowest. Settings and screen size therefore have to be in place before Start,
// while fan fields set after it reach lamps and timers only through a later press.
class RemoteTest : public FanTest {
 protected:
  void Press(int button) {
    // A press without its release leaves the button sunk and, with the power on, the remote in its
    // signal outline, so tests pair the two.
    remote().ControlDown(button, platform::kLeftButton);
  }
  void Release(int button) { remote().ControlUp(button, platform::kLeftButton); }
  int LitLamps() {
    int lit = 0;
    // Each comparison adds 0 or 1, so a lamp with any fill other than kLampLit counts as dim.
    for (int i = 0; i < 4; ++i) lit += remote().CircleFill(i) == kLampLit;
    return lit;
  }
};

// The saved place is kept as text because it goes into the settings as it stands; that lets a case
// store an empty value.
struct RemotePlaceCase {
  const char* name;
  const char* left;
  const char* top;
  float want_left, want_top;
};

// Test names show the case's name, not its bytes.
void PrintTo(const RemotePlaceCase& c, std::ostream* os) { *os << c.name; }

class RemotePlacement : public RemoteTest, public ::testing::WithParamInterface<RemotePlaceCase> {};

// On a screen narrower than the window (16 pixels, 240 twips) the lower
// bound comes first, so the remote stands partly off its left edge.
TEST_F(RemoteTest, OnAScreenNarrowerThanItTheRightEdgeWins) {
  sim.screen_width_px = 16;
  StoredFan({"FAN/REMOCON=YES"});
  sim.SettingsText() += "[LocationR]\r\nLeft=3000\r\nTop=3000\r\n";
  Start();
  // The saved 3000 lies beyond the right edge, and 240 - 300 puts the left side at -60: the right
  // bound is applied after the one at 0.
  EXPECT_EQ(remote().Left(), 240 - 300);
  EXPECT_EQ(remote().Top(), 3000);
}

TEST_P(RemotePlacement, SavedOrBesideTheHeadThenClamped) {
  const RemotePlaceCase& c = GetParam();
  StoredFan({"FAN/REMOCON=YES"});
  sim.SettingsText() += std::string("[LocationR]\r\nLeft=") + c.left + "\r\nTop=" + c.top + "\r\n";
  Start();
  EXPECT_EQ(remote().Left(), c.want_left);
  EXPECT_EQ(remote().Top(), c.want_top);
  EXPECT_EQ(remote().Width(), 300);
  EXPECT_EQ(remote().Height(), 675);
  EXPECT_EQ(SlotOf(remote()), 27);
}

// The limits follow from a screen of 15360 x 11520 twips: 15360 - 300 = 15060 and 11520 - 900 =
// 10620. A top of 10845 would just fit the final height of 675, yet it is still pulled up to
// 10620. An empty top discards the saved left as well, so the result equals that of never_placed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemotePlacement,
    ::testing::Values(RemotePlaceCase{"saved", "4500", "3000", 4500, 3000},
                      RemotePlaceCase{"never_placed", "-120", "10350", 0, 7785},
                      RemotePlaceCase{"beyond_right", "99999", "3000", 15060, 3000},
                      // Clamped for its initial size, 300 x 900: the bottom
                      // clamp keeps 900 twips free.
                      RemotePlaceCase{"near_bottom", "4500", "11000", 4500, 10620},
                      RemotePlaceCase{"within_900_of_the_bottom", "4500", "10845", 4500, 10620},
                      RemotePlaceCase{"bottom_right", "99999", "99999", 15060, 10620},
                      RemotePlaceCase{"negative", "-3000", "-15", 0, 0},
                      RemotePlaceCase{"empty_top", "4500", "", 0, 7785}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteTest, FirstUseStandsBesideTheHeadAndComesBackWhereItWasClosed) {
  Start();
  // Start has already written this place although the remote was never opened; the first click
  // must take it as no place at all, not as a position to clamp to 0.
  EXPECT_EQ(Ini("LocationR", "Left"), "-120");
  ui::rimoon_Click(*app);
  EXPECT_EQ(remote().Left(), head().Left() + head().Width());
  EXPECT_EQ(remote().Top(), head().Top());
  EXPECT_TRUE(sim.IsTopMost(remote()));
  remote().Move(1500, 1500);
  // The same command closes an open remote, and closing is what writes its place.
  ui::rimoon_Click(*app);
  EXPECT_EQ(Ini("LocationR", "Left"), "1500");
  EXPECT_EQ(Ini("LocationR", "Top"), "1500");
  ui::rimoon_Click(*app);
  EXPECT_EQ(remote().Left(), 1500);
  EXPECT_EQ(remote().Top(), 1500);
}

TEST_F(RemoteTest, AWindowMadeBySetRemoconShowsItsLampsLit) {
  StoredFan({});
  Start();
  app->UnloadRimo();  // closed after the last lamp update
  ui::rimoon_Click(*app);
  // The four lit lamps are how a new window begins, not a count worked out from the speed.
  EXPECT_EQ(LitLamps(), 4);
}

TEST_F(RemoteTest, ButtonsWithThePowerOn) {
  StoredFan({"FAN/POWER=0", "FAN/REMOCON=YES", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  struct Case {
    int button, speed_before, speed_after;
  };
  // The second and fourth cases press at the ends of the range, where the speed must stay at 0 or
  // 3 instead of leaving it.
  for (const Case c : {Case{0, 2, 1}, Case{0, 0, 0}, Case{1, 2, 3}, Case{1, 3, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.button << " from " << c.speed_before);
    // Set behind the remote's back, so lamps and Timer2 still show the previous case. The press
    // has to refresh both even when the speed stays the same, as in the case from 0 to 0.
    fan().nSpeed = c.speed_before;
    const float top = remote().ControlTop(c.button);
    const int top_px = remote().control_top_px(c.button);
    Press(c.button);
    // Eight twips is just over half of a 15-twip pixel, enough to round to the next one.
    EXPECT_EQ(remote().ControlTop(c.button), top + 8);
    EXPECT_EQ(remote().control_top_px(c.button), top_px + 1);  // sinks one pixel
    EXPECT_EQ(fan().nSpeed, c.speed_after);
    EXPECT_EQ(SlotOf(remote()), 28);
    EXPECT_TRUE(remote().ImageVisible(0));
    // Faster means more lamps: speed 1 lights three, speed 3 lights one.
    EXPECT_EQ(LitLamps(), 4 - c.speed_after);
    EXPECT_EQ(timer2().Interval(), anim::Spin_Interval(c.speed_after));
    Release(c.button);
    EXPECT_EQ(remote().ControlTop(c.button), top);
    EXPECT_EQ(SlotOf(remote()), 27);
    EXPECT_FALSE(remote().ImageVisible(0));
  }
  // Power: off, lamps dim, spin-down.
  Press(2);
  Release(2);
  EXPECT_EQ(fan().nPower, POWER_OFF);
  EXPECT_EQ(LitLamps(), 0);
  EXPECT_GT(timer1().Interval(), 0);
}

TEST_F(RemoteTest, WithThePowerOffOnlyThePowerButtonActs) {
  StoredFan({"FAN/SPEED=1", "FAN/REMOCON=YES", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  // These buttons still sink and rise, but send no signal: the outline stays at 27 and the fan's
  // fields keep their values.
  for (int button : {0, 1, 3}) {
    SCOPED_TRACE(button);
    const float top = remote().ControlTop(button);
    Press(button);
    EXPECT_EQ(remote().ControlTop(button), top + 8);
    EXPECT_EQ(SlotOf(remote()), 27);
    EXPECT_FALSE(remote().ImageVisible(0));
    EXPECT_EQ(fan().nSpeed, 1);
    EXPECT_EQ(fan().nKubiSwitch, 0);
    Release(button);
    EXPECT_EQ(remote().ControlTop(button), top);
  }
  Press(2);
  EXPECT_EQ(fan().nPower, 0);
  // The stored speed 1 survived the ignored presses: 4 - 1 lamps, and the 20 ms interval of that
  // speed.
  EXPECT_EQ(LitLamps(), 3);
  EXPECT_EQ(timer2().Interval(), 20);
  Release(2);
}

TEST_F(RemoteTest, TheSwingButtonTogglesTheHiddenMenuMark) {
  StoredFan({"FAN/POWER=0", "FAN/REMOCON=YES", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  fan().nPos = 40;
  Press(3);
  Release(3);
  EXPECT_EQ(fan().nKubiSwitch, 1);
  // Position 40 belongs to the group that starts at 37. Stopping the swing from the remote jumps
  // to that start, whereas the menu item leaves the position alone.
  EXPECT_EQ(fan().nPos, 37);
  EXPECT_FALSE(menus()[ui::kMkubi].checked);
  Press(3);
  Release(3);
  EXPECT_EQ(fan().nKubiSwitch, 0);
  // Swinging again restores the whole range, 1 to 96, in place of the group's narrow one.
  EXPECT_EQ(fan().nKubiStart, 1);
  EXPECT_EQ(fan().nKubiEnd, 96);
  EXPECT_TRUE(menus()[ui::kMkubi].checked);
}

TEST_F(RemoteTest, LampsStayDimAfterTheMenusPowerItemUntilTheNextPress) {
  StoredFan({"FAN/SPEED=0", "FAN/REMOCON=YES", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  ui::mFileNameP_Click(*app);
  EXPECT_EQ(fan().nPower, 0);
  // The menu's power item leaves the lamps untouched, so they are out of step with the running fan
  // here.
  EXPECT_EQ(LitLamps(), 0);
  Press(0);  // at speed 0 already: nothing changes but the lamps are shown
  EXPECT_EQ(LitLamps(), 4);
  Release(0);
}

TEST_F(RemoteTest, ARightPressOnAButtonPressesItAndOnTheBodyOpensItsMenu) {
  StoredFan({"FAN/POWER=0", "FAN/REMOCON=YES", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  remote().ControlDown(1, platform::kRightButton);
  EXPECT_EQ(fan().nSpeed, 3);
  EXPECT_TRUE(sim.popups().empty());
  remote().ControlUp(1, platform::kRightButton);
  // The body's menu opens on the press itself, with no release needed.
  remote().MouseDown(platform::kRightButton);
  ASSERT_EQ(sim.popups().size(), 1u);
  EXPECT_EQ(sim.popups()[0].root, &menus()[ui::kMpopremo]);
  remote().MouseDown(platform::kLeftButton);
  EXPECT_EQ(sim.drags(), 1);
}

TEST_F(RemoteTest, AReleaseWithoutAPressMovesNoButton) {
  StoredFan({"FAN/POWER=0", "FAN/REMOCON=YES", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  // Button 0 was neither pressed nor released, so its place must come through another button's
  // release unchanged.
  const float left = remote().ControlLeft(0), top = remote().ControlTop(0);
  Release(2);
  EXPECT_EQ(remote().ControlLeft(0), left);
  EXPECT_EQ(remote().ControlTop(0), top);
  EXPECT_EQ(SlotOf(remote()), 27);
}

TEST_F(RemoteTest, ButtonsAndLampsStayInsideTheBodyAlsoWhilePressed) {
  StoredFan({"FAN/POWER=0", "FAN/REMOCON=YES", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  // Edges are half open, as in the outline's rectangles: right and bottom lie just outside. The
  // limit of 20 pixels is the body's width, 300 / 15.
  auto inside = [&](int x, int y) {
    for (const backends::sim::Rect& r : remote().Outline())
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom && x < 20) return true;
    return false;
  };
  for (int b = 0; b < 4; ++b) {
    const auto size = art::PictureSizeOf(
        b == 0 ? platform::PictureId::kButtonFaster
               : b == 1 ? platform::PictureId::kButtonSlower
                        : b == 2 ? platform::PictureId::kButtonPower : platform::PictureId::kButtonSwing);
    for (int sunk = 0; sunk < 2; ++sunk) {
      // The sunk place is computed, not pressed, so it is held against the outline at rest,
      // without the signal's arcs.
      const int x0 = remote().control_left_px(b), y0 = remote().control_top_px(b) + sunk;
      for (int y = y0; y < y0 + size.height; ++y)
        for (int x = x0; x < x0 + size.width; ++x) EXPECT_TRUE(inside(x, y)) << b << " " << x << "," << y;
    }
  }
  for (float left : {20.0f, 80.0f, 140.0f, 200.0f}) {
    // The whole square around each lamp is tested, corners included, which asks for more room than
    // the circle itself fills.
    const auto c = backends::common::CircleInBox(left, 320, 105, 60);
    for (int y = c.top; y < c.top + c.diameter; ++y)
      for (int x = c.left; x < c.left + c.diameter; ++x) EXPECT_TRUE(inside(x, y));
  }
}

}  // namespace
}  // namespace brizel::coretest
