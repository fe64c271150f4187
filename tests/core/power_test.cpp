// Apply_Power and Show_Speed: timers, check marks and lamps.
#include "anim/spin.h"
#include "tests/core/fixture.h"
#include "ui/commands.h"
#include "ui/show_power.h"

namespace brizel::coretest {
namespace {

using ui::kLampDim;
using ui::kLampLit;
using app::POWER_OFF;

// Checks how the fan's power and speed reach the timers, the remote's four lamps and the menu's
// check marks. The tests either set nPower and nSpeed and call Show_Speed or Apply_Power
// themselves, or go through the menu's click handlers, then read the outcome back. Start must come
// first, as the helpers read the running remote and menus.
class PowerTest : public FanTest {
 protected:
  std::vector<platform::Rgb> Lamps() {
    std::vector<platform::Rgb> lamps;
    for (int i = 0; i < 4; ++i) lamps.push_back(remote().CircleFill(i));
    return lamps;
  }
  std::vector<bool> SpeedMarks() {
    std::vector<bool> marks;
    for (int i = 0; i < 4; ++i) marks.push_back(menus()[ui::kMFileName0 + i].checked);
    return marks;
  }
};

// Everything runs in one session, so each pass must also undo the last: the powered-off passes
// begin with a lamp still lit from speed 3.
TEST_F(PowerTest, ShowSpeedThenApplyPowerForEverySpeedAndPower) {
  Start();
  for (int power : {0, POWER_OFF, 1}) {
    for (int speed = 0; speed < 4; ++speed) {
      SCOPED_TRACE(::testing::Message() << "power " << power << " speed " << speed);
      fan().nPower = power;
      fan().nSpeed = speed;
      ui::Show_Speed(*app);
      ui::Apply_Power(*app);
      const bool on = power != POWER_OFF;
      std::vector<platform::Rgb> want(4, kLampDim);
      // Speed 0 lights all four lamps and speed 3 only the first. Powers 0 and 1 both count as on.
      if (on)
        for (int i = 0; i < 4 - speed; ++i) want[i] = kLampLit;
      EXPECT_EQ(Lamps(), want);
      std::vector<bool> marks(4, false);
      // The chosen speed keeps its mark while the power is off, unlike the lamps.
      marks[speed] = true;
      EXPECT_EQ(SpeedMarks(), marks);
      EXPECT_EQ(menus()[ui::kMFileNameP].checked, on);
      EXPECT_EQ(timer2().Interval(), on ? anim::Spin_Interval(speed) : 0);
    }
  }
}

TEST_F(PowerTest, PowerOffStartsTheSpinDownAndCancelsTheSleepTimer) {
  StoredFan({"FAN/POWER=0", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  ui::mtimer_Click(*app, 3);
  // Proves the sleep timer was running, without which the zero expected below would show nothing.
  ASSERT_EQ(timer3().Interval(), 60000);
  fan().nPower = POWER_OFF;
  ui::Apply_Power(*app);
  EXPECT_EQ(timer2().Interval(), 0);
  EXPECT_EQ(timer1().Interval(), 40);
  EXPECT_FLOAT_EQ(fan().sngDownInterval, 40.0f);
  EXPECT_FLOAT_EQ(fan().sngDownFactor, 1.1f);
  EXPECT_EQ(Lamps(), std::vector<platform::Rgb>(4, kLampDim));
  EXPECT_EQ(timer3().Interval(), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(menus()[ui::kMtimer0 + i].checked, i == 0);
}

TEST_F(PowerTest, ASpeedChosenWhileOffStopsARunningSpinDown) {
  StoredFan({"FAN/POWER=0", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  ui::mFileNameP_Click(*app);
  // One tick puts the spin-down under way before the speed is chosen.
  AdvanceToNextTick(timer1());
  ASSERT_GT(timer1().Interval(), 0);
  ui::mFileName_Click(*app, 0);
  EXPECT_EQ(timer1().Interval(), 0);
  EXPECT_EQ(timer2().Interval(), 0);
  EXPECT_TRUE(menus()[ui::kMFileName0].checked);
  EXPECT_EQ(Lamps(), std::vector<platform::Rgb>(4, kLampDim));
}

TEST_F(PowerTest, TheMenusPowerItemNeverLightsALamp) {
  StoredFan({"FAN/SPEED=1", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  ui::mFileNameP_Click(*app);
  EXPECT_TRUE(menus()[ui::kMFileNameP].checked);
  EXPECT_EQ(timer2().Interval(), 20);
  // The fan is on at speed 1, which lights three lamps in the first test, yet here they stay dim.
  EXPECT_EQ(Lamps(), std::vector<platform::Rgb>(4, kLampDim));
}

TEST_F(PowerTest, ASpeedOutsideTheTableSpinsNothing) {
  Start();
  // The power is on, so only the speed can be what keeps timer2 at 0.
  fan().nPower = 0;
  fan().nSpeed = 9;
  ui::Apply_Power(*app);
  EXPECT_EQ(timer2().Interval(), 0);
  ui::Show_Speed(*app);  // addresses no lamp or item that does not exist
  EXPECT_EQ(SpeedMarks(), std::vector<bool>(4, false));
}

}  // namespace
}  // namespace brizel::coretest
