/*
 * Turns the fan's speed and power, which it only reads, into timer intervals, check marks and lamp
 * colours.
 */
#include "ui/show_power.h"

#include "anim/spin.h"
#include "ui/frm_menu.h"
#include "ui/frm_rimo.h"

namespace brizel::ui {
namespace {

void Set_All_Lamps(Forms& app, platform::Rgb colour) {
  FrmRimo& remote = app.frmRimo();  // a lamp update loads the remote, hidden
  for (int i = 0; i < 4; ++i) remote.SetLamp(i, colour);
}

}  // namespace

void Apply_Power(Forms& app) {
  FrmMenu& menu = app.frmMenu();
  const int interval = anim::Spin_Interval(app.fan.nSpeed);
  if (app.fan.nPower != app::POWER_OFF) {
    menu.Timer2().SetInterval(interval);
    return;
  }
  menu.menus.CheckOnly(kMtimer0);
  menu.Timer3().SetInterval(0);
  // The spin-down starts from the interval Timer2 still holds, so this copy must come before
  // Timer2 is zeroed.
  menu.Timer1().SetInterval(menu.Timer2().Interval());
  app.fan.sngDownInterval = static_cast<float>(menu.Timer1().Interval());
  menu.Timer2().SetInterval(0);
  app.fan.sngDownFactor = 1.1f;
  Set_All_Lamps(app, kLampDim);
}

void Show_Speed(Forms& app) {
  FrmMenu& menu = app.frmMenu();
  const int speed = app.fan.nSpeed;
  Set_All_Lamps(app, kLampDim);
  if (app.fan.nPower == app::POWER_OFF) {
    menu.menus[kMFileNameP].checked = false;
  } else {
    menu.menus[kMFileNameP].checked = true;
    FrmRimo& remote = app.frmRimo();
    // Speed 0 lights all four lamps and speed 3 just the first; i < 4 keeps a negative speed from
    // running past the last lamp.
    for (int i = 0; i <= 3 - speed && i < 4; ++i) remote.SetLamp(i, kLampLit);
  }
  // Cleared separately, so a speed outside 0 to 3 leaves no item of this group checked.
  menu.menus.UncheckGroup(kMFileName0);
  if (speed >= 0 && speed <= 3) menu.menus.CheckOnly(kMFileName0 + speed);
}

}  // namespace brizel::ui
