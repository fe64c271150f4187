#include "ui/frm_menu.h"

#include "anim/frames.h"
#include "anim/spin.h"
#include "app/parse.h"
#include "app/ranges.h"
#include "app/settings.h"
#include "app/settings_schema.h"
#include "app/topmost.h"
#include "shape/picture_size.h"
#include "shape/rgn_proc.h"
#include "ui/commands.h"
#include "ui/forms.h"
#include "ui/frm_base.h"
#include "ui/frm_brizel.h"
#include "ui/frm_rimo.h"
#include "ui/show_power.h"

namespace brizel::ui {
namespace {

// The Timer handlers of the two spin timers.
void Timer1_Timer(Forms& app) { anim::Spin_Step(app, app.frmMenu().Timer1(), true); }
void Timer2_Timer(Forms& app) { anim::Spin_Step(app, app.frmMenu().Timer2(), false); }

}  // namespace

FrmMenu::FrmMenu(Forms& app)
    : app_(app),
      on_timer1_(app, &Timer1_Timer),
      on_timer2_(app, &Timer2_Timer),
      on_timer3_(app, &Timer3_Timer),
      timer1_(app.platform.CreateTimer(&on_timer1_)),
      timer2_(app.platform.CreateTimer(&on_timer2_)),
      timer3_(app.platform.CreateTimer(&on_timer3_)),
      session_end_(app),
      monitors_watch_(app) {
  // All three start enabled; only Timer1 has an interval.
  timer1_->SetInterval(500);
  timer1_->SetEnabled(true);
  timer2_->SetEnabled(true);
  timer3_->SetEnabled(true);
}

FrmMenu::~FrmMenu() {
  app_.platform.SetSessionListener(nullptr);
  app_.platform.SetMonitorListener(nullptr);
}

float FrmMenu::Picture1Width() const {
  return shape::PictureSizeInTwips(platform::PictureId::kMenuTemplate).width;
}
float FrmMenu::Picture1Height() const {
  return shape::PictureSizeInTwips(platform::PictureId::kMenuTemplate).height;
}

void FrmMenu::Load() {
  app::FanState& fan = app_.fan;
  platform::Platform& p = app_.platform;
  MenuTree& m = menus;

  // Start-up runs in this order; each step may rely on those before it.
  // No spin-down tick while it runs; the colour of this run from the
  // command line.
  timer1_->SetEnabled(false);
  fan.sCmdLine = p.CommandLine();
  fan.nColor = app::Parse_Long(fan.sCmdLine);
  app::Keep_Color_In_Range(fan);

  // The constant tables: the outlines, then the frame sequence and cells.
  shape::Load_RGNData(fan);
  anim::Build_Frame_Tables(fan);

  // The settings, or their defaults written on a first run (a file
  // without FAN/POWER counts as none).
  if (app::Get_Ini(app_, app::kPresenceKey.name).empty()) {
    app::Write_First_Run(app_);
  } else {
    app::Read_Fan_Settings(app_, fan.sCmdLine.empty());
    if (fan.sCmdLine.empty()) app::Keep_Color_In_Range(fan);
    if (fan.nSpeed > 3) {
      fan.nSpeed = 2;
      fan.nPower = app::POWER_OFF;
    }
    app::Keep_Settings_In_Range(fan);
  }

  // The check marks of colour, sweep, remote and pole height.
  m.CheckOnly(kCol0 + fan.nColor);
  m[kMkubi].checked = fan.nKubiSwitch != 1;
  m[kRimoon].checked = app::Remote_In_Use(fan);
  m.CheckOnly(kMbiyoyo0 + fan.nHei);

  // The lamps (which bring the remote window into being, hidden), then the
  // remote shown or closed.
  Show_Speed(app_);
  Set_Remocon(app_);

  // A fixed head keeps to the group of six that holds START.
  fan.nPos = fan.nKubiStart;
  if (fan.nKubiSwitch == 1) {
    anim::Apply_Kubi_Range(fan, fan.nKubiStart);
    fan.nPos = fan.nKubiStart;
  }

  // The head placed (which shows the base), then the spin timers set.
  FrmBrizel& head = app_.frmBrizel();
  head.Form_main();
  Apply_Power(app_);

  // Frame 12 cut and drawn; the base in its colour.
  anim::Show_Frame(app_, 12);
  app_.frmBase().window().SetPicture(platform::BasePicture(fan.nColor));
  p.ProcessPendingEvents();

  // The spin-down timer back on; the base, then the head, on top.
  timer1_->SetEnabled(true);
  app::Set_TopMost(app_, app_.frmBase().window());
  app::Set_TopMost(app_, head.window());

  // From here on, whatever ends the session ends the fan as its exit does:
  // the fan stands where its place will be read from.
  p.SetSessionListener(&session_end_);
  // And wherever the monitors change, it is kept on those that are left.
  p.SetMonitorListener(&monitors_watch_);
}

}  // namespace brizel::ui
