#include "ui/commands.h"

#include "anim/frames.h"
#include "anim/spin.h"
#include "app/settings.h"
#include "app/settings_schema.h"
#include "ui/frm_base.h"
#include "ui/frm_brizel.h"
#include "ui/frm_menu.h"
#include "ui/frm_rimo.h"
#include "ui/frm_version.h"
#include "ui/show_power.h"

namespace brizel::ui {
namespace {

MenuTree& Menus(Forms& app) { return app.frmMenu().menus; }

struct SleepChoice {
  int minutes;
  int interval;
};
// Every timed choice ticks once a minute; only the number of ticks to wait for differs.
constexpr SleepChoice kSleepChoices[5] = {{0, 0}, {1, 60000}, {5, 60000}, {30, 60000}, {60, 60000}};

// The menu table: every item of both menus, once, in the order of its id
// and of its place in its menu. A new item is an id in ui/menu_tree.h, a row
// here and its handler in this file.
constexpr MenuItem kMenuItems[] = {
    {.id = kMpop, .caption = "mpop", .parent = kNoParent},
    {.id = kMpopremo, .caption = "mpopremo", .parent = kNoParent, .visible = false},
    {.id = kMremoend, .caption = "終了", .parent = kMpopremo,
     .click = [](Forms& app, int) { mremoend_Click(app); }},
    {.id = kMFile, .caption = "風量", .parent = kMpop},
    {.id = kMFileName0 + 0, .caption = "最強", .parent = kMFile, .click = mFileName_Click},
    {.id = kMFileName0 + 1, .caption = "強", .parent = kMFile, .checked = true,
     .click = mFileName_Click},
    {.id = kMFileName0 + 2, .caption = "中", .parent = kMFile, .click = mFileName_Click},
    {.id = kMFileName0 + 3, .caption = "弱", .parent = kMFile, .click = mFileName_Click},
    {.id = kMFileNameP, .caption = "電源", .parent = kMpop,
     .click = [](Forms& app, int) { mFileNameP_Click(app); }},
    {.id = kSep003, .caption = "-", .parent = kMpop},
    {.id = kMkubi, .caption = "首振り", .parent = kMpop,
     .click = [](Forms& app, int) { mkubi_Click(app); }},
    {.id = kMbiyon, .caption = "高さ", .parent = kMpop},
    {.id = kMbiyoyo0 + 0, .caption = "高", .parent = kMbiyon, .click = mbiyoyo_Click},
    {.id = kMbiyoyo0 + 1, .caption = "中", .parent = kMbiyon, .click = mbiyoyo_Click},
    {.id = kMbiyoyo0 + 2, .caption = "低", .parent = kMbiyon, .checked = true,
     .click = mbiyoyo_Click},
    {.id = kSep004, .caption = "-", .parent = kMpop},
    {.id = kOyatimer, .caption = "おやすみタイマー", .parent = kMpop},
    {.id = kMtimer0 + 0, .caption = "タイマー切", .parent = kOyatimer, .checked = true,
     .click = mtimer_Click},
    {.id = kMtimer0 + 1, .caption = "１分", .parent = kOyatimer, .click = mtimer_Click},
    {.id = kMtimer0 + 2, .caption = "５分", .parent = kOyatimer, .click = mtimer_Click},
    {.id = kMtimer0 + 3, .caption = "３０分", .parent = kOyatimer, .click = mtimer_Click},
    {.id = kMtimer0 + 4, .caption = "６０分", .parent = kOyatimer, .click = mtimer_Click},
    {.id = kRimoon, .caption = "リモコンを使う", .parent = kMpop,
     .click = [](Forms& app, int) { rimoon_Click(app); }},
    {.id = kSep001, .caption = "-", .parent = kMpop},
    {.id = kSelcolor, .caption = "選べる４色", .parent = kMpop},
    {.id = kCol0 + 0, .caption = "Ｂａｓｉｃ", .parent = kSelcolor, .click = COL_Click},
    {.id = kCol0 + 1, .caption = "Ｐｉｎｋ", .parent = kSelcolor, .click = COL_Click},
    {.id = kCol0 + 2, .caption = "Ｇreen", .parent = kSelcolor, .click = COL_Click},
    {.id = kCol0 + 3, .caption = "Yellow", .parent = kSelcolor, .click = COL_Click},
    {.id = kMlogin, .caption = "ログイン時に起動", .parent = kMpop,
     .click = [](Forms& app, int) { mlogin_Click(app); }},
    {.id = kMver, .caption = "バージョン情報", .parent = kMpop,
     .click = [](Forms& app, int) { mver_Click(app); }},
    {.id = kSep002, .caption = "-", .parent = kMpop},
    {.id = kMend, .caption = "終了", .parent = kMpop,
     .click = [](Forms& app, int) { mend_Click(app); }},
};

// Row i is the item of id i, and a parent comes before its children.
constexpr bool RowsInIdOrder() {
  int row = 0;
  for (const MenuItem& item : kMenuItems)
    if (item.id != row++ || item.parent >= item.id) return false;
  return row == kMenuIdCount;
}
static_assert(RowsInIdOrder(), "the menu table holds every id once, in order");

}  // namespace

std::span<const MenuItem> MenuItems() { return kMenuItems; }

void Menu_Click(Forms& app, int id) { Menus(app).Click(app, id); }

void Popup(Forms& app, MenuNode& menu, platform::Window& owner) {
  // The check follows the entry, which the person may also have removed by hand.
  if (&menu == &Menus(app)[kMpop]) Menus(app)[kMlogin].checked = app.platform.StartsAtLogin();
  const int chosen = owner.PopupMenu(menu);
  if (chosen >= 0) Menu_Click(app, chosen);
}

void mFileName_Click(Forms& app, int index) {
  app.fan.nSpeed = index;
  Show_Speed(app);
  Apply_Power(app);
}

void mFileNameP_Click(Forms& app) {
  MenuNode* item = &Menus(app)[kMFileNameP];
  if (app.fan.nPower == app::POWER_OFF) {
    item->checked = true;
    app.fan.nPower = 0;
  } else {
    item->checked = false;
    app.fan.nPower = app::POWER_OFF;
  }
  Apply_Power(app);
}

// Decides by the item's own check mark, not by the fan state.
void mkubi_Click(Forms& app) {
  MenuNode* item = &Menus(app)[kMkubi];
  if (!item->checked) {
    app.fan.nKubiSwitch = 0;
    item->checked = true;
  } else {
    app.fan.nKubiSwitch = 1;
    item->checked = false;
  }
  anim::Apply_Kubi_Range(app.fan, app.fan.nPos);
}

void mbiyoyo_Click(Forms& app, int index) {
  Menus(app).CheckOnly(kMbiyoyo0 + index);
  app.fan.nHei = index;
  Move_Head(app);
}

void mtimer_Click(Forms& app, int index) {
  Menus(app).CheckOnly(kMtimer0 + index);
  app.fan.nSleepMin = kSleepChoices[index].minutes;
  app.fan.nSleepCount = 0;
  // Setting the interval starts the minute count afresh.
  app.frmMenu().Timer3().SetInterval(kSleepChoices[index].interval);
}

void Timer3_Timer(Forms& app) {
  app::FanState& fan = app.fan;
  fan.nSleepCount = fan.nSleepCount + 1;
  if (fan.nSleepCount == fan.nSleepMin) {
    Menus(app)[kMFileNameP].checked = false;
    fan.nSleepCount = 0;
    fan.nSleepMin = 0;
    fan.nPower = app::POWER_OFF;
    Apply_Power(app);  // which also stops this timer
  }
}

void rimoon_Click(Forms& app) {
  // As the user sees it: a remote not in use (whatever its text) is turned on.
  app.fan.sRemocon = app::Remote_In_Use(app.fan) ? app::kRemoteNotInUse : app::kRemoteInUse;
  Set_Remocon(app);
}

void COL_Click(Forms& app, int index) {
  const int frame = static_cast<int>(app.fan.sngSeq[app.fan.nPos]);
  Menus(app).CheckOnly(kCol0 + index);
  app.fan.nColor = index;
  anim::Show_Frame(app, frame);
  app.frmBase().window().SetPicture(platform::BasePicture(app.fan.nColor));
}

// The entry is made or removed as the check asks; the check then shows
// what is, also when that failed (the platform has told the person why).
void mlogin_Click(Forms& app) {
  app.platform.SetStartAtLogin(!app.platform.StartsAtLogin());
  Menus(app)[kMlogin].checked = app.platform.StartsAtLogin();
}

void mver_Click(Forms& app) { Show_Version(app); }

void mend_Click(Forms& app) { Exit_Fan(app, 0); }

void mremoend_Click(Forms& app) { mend_Click(app); }

void Exit_Fan(Forms& app, int code) {
  if (app.ending) return;
  // Set before the work starts, so an exit requested while the windows are closing returns at
  // once. The base is released first, then the head's Unload saves the settings and closes the
  // remote.
  app.ending = true;
  app.frmBase().Stop_Following();
  app.frmBrizel().Unload();
  app.platform.ExitProcess(code);
}

void Save_Settings(Forms& app) {
  app::Ini_Batch save(app);
  app::Write_Fan_Settings(app);
  // Where the window system places windows itself, what the head reads back
  // is no place of the fan's: the stored one stays.
  if (app.platform.Abilities().placement == platform::Placement::kWhereAsked) {
    const platform::Window& head = app.frmBrizel().window();
    app::Write_Place(app, app::kHeadPlace, head.Left(), head.Top());
  }
  if (app.RimoLoaded()) app.frmRimo().Write_Place();
}

}  // namespace brizel::ui
