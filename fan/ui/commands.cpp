#include "ui/commands.h"

#include "anim/frames.h"
#include "anim/power.h"
#include "anim/spin.h"
#include "app/settings.h"
#include "shape/rgn_proc.h"
#include "ui/frm_base.h"
#include "ui/frm_brizel.h"
#include "ui/frm_menu.h"
#include "ui/frm_rimo.h"
#include "ui/frm_version.h"
#include "ui/show_power.h"

namespace brizel::ui {
namespace {

MenuTree& Menus(Forms& app) { return app.frmMenu().menus; }

template <std::size_t N>
void Check_Only(MenuNode* (&items)[N], int index) {
  for (MenuNode* item : items) item->checked = false;
  items[index]->checked = true;
}

struct SleepChoice {
  int minutes;
  int interval;
};
constexpr SleepChoice kSleepChoices[5] = {{0, 0}, {1, 60000}, {5, 60000}, {30, 60000}, {60, 60000}};

}  // namespace

void Menu_Click(Forms& app, int id) {
  if (id >= kMFileName0 && id < kMFileName0 + 4) return mFileName_Click(app, id - kMFileName0);
  if (id >= kMbiyoyo0 && id < kMbiyoyo0 + 3) return mbiyoyo_Click(app, id - kMbiyoyo0);
  if (id >= kMtimer0 && id < kMtimer0 + 5) return mtimer_Click(app, id - kMtimer0);
  if (id >= kCol0 && id < kCol0 + 4) return COL_Click(app, id - kCol0);
  switch (id) {
    case kMFileNameP: return mFileNameP_Click(app);
    case kMkubi: return mkubi_Click(app);
    case kRimoon: return rimoon_Click(app);
    case kMlogin: return mlogin_Click(app);
    case kMver: return mver_Click(app);
    case kMend: return mend_Click(app);
    case kMremoend: return mremoend_Click(app);
    default: return;
  }
}

void Popup(Forms& app, MenuNode& menu, platform::Window& owner) {
  // The check follows the entry, which the person may also have removed by hand.
  if (&menu == &Menus(app).mpop) Menus(app).mlogin->checked = app.platform.StartsAtLogin();
  const int chosen = app.platform.PopupMenu(menu, owner);
  if (chosen >= 0) Menu_Click(app, chosen);
}

void mFileName_Click(Forms& app, int index) {
  app.fan.nSpeed = index;
  Show_Speed(app);
  Apply_Power(app);
}

void mFileNameP_Click(Forms& app) {
  MenuNode* item = Menus(app).mFileNameP;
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
  MenuNode* item = Menus(app).mkubi;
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
  Check_Only(Menus(app).mbiyoyo, index);
  app.fan.nHei = index;
  Move_Head(app);
}

void mtimer_Click(Forms& app, int index) {
  Check_Only(Menus(app).mtimer, index);
  app.fan.nSleepMin = kSleepChoices[index].minutes;
  app.fan.nSleepCount = 0;
  // Setting the interval starts the minute count afresh.
  app.frmMenu().Timer3().SetInterval(kSleepChoices[index].interval);
}

void Timer3_Timer(Forms& app) {
  app::FanState& fan = app.fan;
  fan.nSleepCount = fan.nSleepCount + 1;
  if (fan.nSleepCount == fan.nSleepMin) {
    Menus(app).mFileNameP->checked = false;
    fan.nSleepCount = 0;
    fan.nSleepMin = 0;
    fan.nPower = app::POWER_OFF;
    Apply_Power(app);  // which also stops this timer
  }
}

void rimoon_Click(Forms& app) {
  // As the user sees it: the remote is in use only at "YES", so any other
  // text (missing, empty, another case) turns it on.
  app.fan.sRemocon = app.fan.sRemocon == "YES" ? "NO" : "YES";
  Set_Remocon(app);
}

void COL_Click(Forms& app, int index) {
  const int frame = static_cast<int>(app.fan.sngSeq[app.fan.nPos]);
  Check_Only(Menus(app).COL, index);
  app.fan.nColor = index;
  platform::Window& head = app.frmBrizel().window();
  shape::Set_RGN(app, frame, head);
  app.platform.ProcessPendingEvents();
  anim::Draw_Frame(app, app.fan.nColor, frame);
  app.frmBase().window().SetPicture(art::BasePicture(app.fan.nColor));
}

// The entry is made or removed as the check asks; the check then shows
// what is, also when that failed (the platform has told the person why).
void mlogin_Click(Forms& app) {
  app.platform.SetStartAtLogin(!app.platform.StartsAtLogin());
  Menus(app).mlogin->checked = app.platform.StartsAtLogin();
}

void mver_Click(Forms& app) { Show_Version(app); }

void mend_Click(Forms& app) { Exit_Fan(app, 0); }

void mremoend_Click(Forms& app) { mend_Click(app); }

void Exit_Fan(Forms& app, int code) {
  if (app.ending) return;
  app.ending = true;
  app.frmBase().Stop_Following();
  app.frmBrizel().Unload();
  app.platform.ExitProcess(code);
}

void Save_Settings(Forms& app) {
  // What the exit saves, in one save.
  app::Ini_Batch save(app);
  app.frmBrizel().Write_Settings();
  if (app.RimoLoaded()) app.frmRimo().Write_Place();
}

}  // namespace brizel::ui
