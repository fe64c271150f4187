// The menu tree, the fan commands and the sleep timer.
#include "tests/core/fixture.h"
#include "ui/commands.h"
#include "ui/frm_version.h"
#include "ui/show_power.h"

namespace brizel::coretest {
namespace {

using app::POWER_OFF;

// The visible captions of a menu level, with "*" after checked ones.
std::vector<std::string> Visible(const platform::MenuNode& menu) {
  std::vector<std::string> out;
  // Only this level is walked and hidden items are dropped, so one expected list checks captions,
  // order, visibility and marks together. A submenu needs its own call.
  for (const auto& item : menu.children)
    if (item.visible) out.push_back(item.caption + (item.checked ? "*" : ""));
  return out;
}

TEST(MenuTree, InitialState) {
  ui::MenuTree m;
  EXPECT_EQ(Visible(m[ui::kMpop]),
            (std::vector<std::string>{"風量", "電源", "-", "首振り", "高さ", "-",
                                      "おやすみタイマー", "リモコンを使う", "-", "選べる４色",
                                      "ログイン時に起動", "バージョン情報", "-", "終了"}));
  EXPECT_EQ(Visible(m[ui::kMFile]), (std::vector<std::string>{"最強", "強*", "中", "弱"}));
  EXPECT_EQ(Visible(m[ui::kMbiyon]), (std::vector<std::string>{"高", "中", "低*"}));
  EXPECT_EQ(Visible(m[ui::kOyatimer]),
            (std::vector<std::string>{"タイマー切*", "１分", "５分", "３０分", "６０分"}));
  EXPECT_EQ(Visible(m[ui::kSelcolor]),
            (std::vector<std::string>{"Ｂａｓｉｃ", "Ｐｉｎｋ", "Ｇreen", "Yellow"}));
  EXPECT_FALSE(m[ui::kMpopremo].visible);
  EXPECT_EQ(Visible(m[ui::kMpopremo]), (std::vector<std::string>{"終了"}));
  for (int id = 0; id < ui::kMenuIdCount; ++id) EXPECT_EQ(m.Find(id)->id, id);
}

TEST_F(FanTest, WithTheRemoteInUseTheMainMenuHidesSpeedPowerAndSwing) {
  StoredFan({"FAN/REMOCON=YES"});
  Start();
  EXPECT_EQ(Visible(menus()[ui::kMpop]),
            (std::vector<std::string>{"高さ", "おやすみタイマー", "リモコンを使う*", "-",
                                      "選べる４色", "ログイン時に起動", "バージョン情報", "-",
                                      "終了"}));
  // A hidden item cannot be chosen.
  sim.ChooseInNextPopup(ui::kMFileNameP);
  head().MouseUp(platform::kRightButton);
  EXPECT_EQ(sim.popups().back().chosen, -1);
  EXPECT_EQ(fan().nPower, POWER_OFF);
}

// "ログイン時に起動": its check shows whether the entry exists each time the
// menu opens (it may be made or removed by hand meanwhile); choosing it makes
// or removes the entry. Where that fails the person is told and the check
// shows what is.
TEST_F(FanTest, TheStartAtLoginFollowsTheEntryAndChoosingItMakesOrRemovesIt) {
  Start();
  const std::size_t saves = sim.saves.size();
  sim.starts_at_login = true;  // made by hand
  head().MouseUp(platform::kRightButton);
  EXPECT_TRUE(menus()[ui::kMlogin].checked);
  sim.ChooseInNextPopup(ui::kMlogin);
  base().MouseUp(platform::kRightButton);
  EXPECT_FALSE(sim.starts_at_login);
  EXPECT_FALSE(menus()[ui::kMlogin].checked);
  sim.ChooseInNextPopup(ui::kMlogin);
  head().MouseUp(platform::kRightButton);
  EXPECT_TRUE(sim.starts_at_login);
  EXPECT_TRUE(menus()[ui::kMlogin].checked);
  EXPECT_TRUE(sim.message_boxes().empty());

  sim.refuse_login_start = true;
  sim.ChooseInNextPopup(ui::kMlogin);
  head().MouseUp(platform::kRightButton);
  EXPECT_TRUE(sim.starts_at_login);
  EXPECT_TRUE(menus()[ui::kMlogin].checked);
  ASSERT_EQ(sim.message_boxes().size(), 1u);
  EXPECT_NE(sim.message_boxes()[0].find("ログイン時の起動"), std::string::npos);
  EXPECT_EQ(sim.saves.size(), saves) << "the settings file was written";
}

TEST_F(FanTest, StartUpSetsTheMarksFromTheSettings) {
  StoredFan({"FAN/SPEED=0", "FAN/POWER=0", "FAN/COLOR=2", "KUBI/SWITCH=0", "KUBI/END=96",
             "KUBI/HEI=1"});
  Start();
  EXPECT_EQ(Visible(menus()[ui::kMFile]), (std::vector<std::string>{"最強*", "強", "中", "弱"}));
  EXPECT_TRUE(menus()[ui::kMFileNameP].checked);
  EXPECT_TRUE(menus()[ui::kMkubi].checked);
  EXPECT_EQ(Visible(menus()[ui::kMbiyon]), (std::vector<std::string>{"高", "中*", "低"}));
  EXPECT_EQ(Visible(menus()[ui::kSelcolor]),
            (std::vector<std::string>{"Ｂａｓｉｃ", "Ｐｉｎｋ", "Ｇreen*", "Yellow"}));
}

TEST_F(FanTest, SpeedFromTheMenuTakesEffectAtTheNextTick) {
  StoredFan({"FAN/POWER=0"});
  Start();
  sim.ChooseInNextPopup(ui::kMFileName0 + 3);  // "弱"
  head().MouseUp(platform::kRightButton);
  EXPECT_EQ(fan().nSpeed, 3);
  EXPECT_EQ(timer2().Interval(), 80);
  EXPECT_TRUE(menus()[ui::kMFileName0 + 3].checked);
  EXPECT_FALSE(menus()[ui::kMFileName0 + 2].checked);
  EXPECT_EQ(remote().CircleFill(0), ui::kLampLit);
  EXPECT_EQ(remote().CircleFill(1), ui::kLampDim);
}

TEST_F(FanTest, SleepTimer) {
  StoredFan({"FAN/POWER=0", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  // "６０分" switches the fan off on the 60th minute tick.
  ui::mtimer_Click(*app, 4);
  EXPECT_EQ(timer3().Interval(), 60000);
  sim.AdvanceBy(59 * 60000);
  EXPECT_EQ(fan().nPower, 0);
  EXPECT_EQ(fan().nSleepCount, 59);
  sim.AdvanceBy(60000);
  EXPECT_EQ(fan().nPower, POWER_OFF);
  EXPECT_FALSE(menus()[ui::kMFileNameP].checked);
  EXPECT_TRUE(menus()[ui::kMtimer0].checked);
  EXPECT_EQ(timer3().Interval(), 0);
  EXPECT_EQ(fan().nSleepMin, 0);
  EXPECT_EQ(timer2().Interval(), 0);
  EXPECT_EQ(timer1().Interval(), 40);  // the blades slow down

  // Chosen again two minutes in: the full time from the second choice.
  ui::mFileNameP_Click(*app);
  ui::mtimer_Click(*app, 2);
  sim.AdvanceBy(2 * 60000);
  ui::mtimer_Click(*app, 2);
  sim.AdvanceBy(5 * 60000 - 1);
  EXPECT_EQ(fan().nPower, 0);
  sim.AdvanceBy(1);
  EXPECT_EQ(fan().nPower, POWER_OFF);

  // "タイマー切" cancels; a power-off by the menu cancels too.
  ui::mFileNameP_Click(*app);
  ui::mtimer_Click(*app, 1);
  ui::mtimer_Click(*app, 0);
  sim.AdvanceBy(3 * 60000);
  EXPECT_EQ(fan().nPower, 0);
  EXPECT_EQ(Ticks(timer3()), 60 + 2 + 5);
  ui::mtimer_Click(*app, 3);
  ui::mFileNameP_Click(*app);
  EXPECT_EQ(timer3().Interval(), 0);
  EXPECT_TRUE(menus()[ui::kMtimer0].checked);
  EXPECT_FALSE(menus()[ui::kMtimer0 + 3].checked);
}

TEST_F(FanTest, ASleepTimerChosenWhileOffRunsOutLikeAnyOther) {
  StoredFan({"KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  menus()[ui::kMFileNameP].checked = true;  // it is cleared again when the time is up
  ui::mtimer_Click(*app, 1);
  sim.AdvanceBy(60000);
  EXPECT_FALSE(menus()[ui::kMFileNameP].checked);
  EXPECT_EQ(fan().nPower, POWER_OFF);
  EXPECT_TRUE(menus()[ui::kMtimer0].checked);
  EXPECT_EQ(timer3().Interval(), 0);
}

TEST_F(FanTest, ColourCommandReCutsAndRepaintsTheHeadAndRecoloursTheBase) {
  StoredFan({"FAN/POWER=0", "KUBI/SWITCH=0", "KUBI/END=96"});
  Start();
  sim.AdvanceBy(1000);
  const int frame = static_cast<int>(fan().sngSeq[fan().nPos]);
  const int cuts = head().outline_changes();
  ui::COL_Click(*app, 1);
  EXPECT_EQ(fan().nColor, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(menus()[ui::kCol0 + i].checked, i == 1);
  EXPECT_EQ(head().outline_changes(), cuts + 1);
  EXPECT_EQ(SlotOf(head()), frame);
  EXPECT_EQ(head().last_paint().source, platform::PictureId::kHeadSheet1);
  EXPECT_EQ(head().last_paint().src_x, fan().nSrcX[frame]);
  EXPECT_EQ(fan().nLastFrame, frame);
  EXPECT_EQ(base().picture(), platform::PictureId::kBase1);
  ui::COL_Click(*app, 1);  // the same colour again: re-cut and repainted all the same
  EXPECT_EQ(head().outline_changes(), cuts + 2);
}

// The item follows what the user sees: one click turns a remote that is not
// in use on, whatever the file said, and the next turns it off.
TEST_F(FanTest, TheRemoteItemTurnsTheRemoteOnWheneverItIsNotOn) {
  struct Case {
    const char* name;
    const char* stored;  // REMOCON's line, or nullptr for none
  };
  for (const Case c : {Case{"NO", "REMOCON=NO"}, Case{"missing", nullptr}, Case{"empty", "REMOCON="},
                       Case{"lower_case", "REMOCON=yes"}, Case{"other", "REMOCON=1"}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = {"[FAN]", "SPEED=2", "POWER=4", "COLOR=0"};
    if (c.stored) lines.push_back(c.stored);
    Settings(lines);
    Start();
    EXPECT_FALSE(menus()[ui::kRimoon].checked);
    ui::rimoon_Click(*app);
    EXPECT_EQ(fan().sRemocon, "YES");
    EXPECT_TRUE(remote().Visible());
    EXPECT_TRUE(menus()[ui::kRimoon].checked);
    EXPECT_FALSE(menus()[ui::kMFile].visible);
    ui::rimoon_Click(*app);
    EXPECT_EQ(fan().sRemocon, "NO");
    EXPECT_FALSE(app->RimoLoaded());
    EXPECT_FALSE(menus()[ui::kRimoon].checked);
    EXPECT_TRUE(menus()[ui::kMFile].visible);
  }
}

TEST_F(FanTest, TheVersionItemShowsTheDialogModally) {
  Start();
  sim.ChooseInNextPopup(ui::kMver);
  head().MouseUp(platform::kRightButton);
  // An ASSERT, since the next line indexes the first dialog and must not run on an empty list.
  ASSERT_EQ(sim.dialogs().size(), 1u);
  const platform::DialogSpec& d = sim.dialogs()[0];
  EXPECT_EQ(d.caption, "バージョン情報");
  int buttons = 0;
  for (const auto& c : d.controls)
    if (c.kind == platform::DialogControl::Kind::kButton) {
      ++buttons;
      EXPECT_EQ(c.text, "OK");
      EXPECT_TRUE(c.default_button);
    }
  // Without this count the loop would also pass for a dialog with no button at all.
  EXPECT_EQ(buttons, 1);
}

}  // namespace
}  // namespace brizel::coretest
