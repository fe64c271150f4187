#include "ui/frm_rimo.h"

#include "anim/spin.h"
#include "app/parse.h"
#include "app/rounding.h"
#include "app/settings.h"
#include "app/settings_schema.h"
#include "app/topmost.h"
#include "shape/rgn_proc.h"
#include "ui/commands.h"
#include "ui/frm_brizel.h"
#include "ui/frm_menu.h"
#include "ui/show_power.h"
#include "ui/on_screen.h"

namespace brizel::ui {
namespace {

using platform::PictureId;

struct ButtonPlace {
  PictureId picture;
  float left, top;  // twips
};
constexpr ButtonPlace kButtons[4] = {
    {PictureId::kButtonFaster, 135, 390},
    {PictureId::kButtonSlower, 135, 520},
    {PictureId::kButtonPower, 80, 220},
    {PictureId::kButtonSwing, 15, 435},
};
constexpr float kLampLefts[4] = {20, 80, 140, 200};
constexpr float kLampTop = 320, kLampWidth = 105, kLampHeight = 60;

}  // namespace

void Set_Remocon(Forms& app) {
  MenuTree& m = app.frmMenu().menus;
  const bool in_use = app::Remote_In_Use(app.fan);
  // While the remote is in use, its buttons take the speed, power and sweep
  // items' place in the menu.
  for (const MenuId id : {kMFile, kMFileNameP, kSep003, kSep004, kMkubi}) m[id].visible = !in_use;
  m[kRimoon].checked = in_use;
  if (in_use) {
    FrmRimo& remote = app.frmRimo();
    remote.Form_main();
    remote.Load_RGN010();
    remote.window().Show();
    app::Set_TopMost(app, remote.window());
  } else {
    if (app.RimoLoaded()) app.frmRimo().Write_Place();
    app.UnloadRimo();
  }
}

FrmRimo::FrmRimo(Forms& app) : app_(app) {
  platform::WindowSpec spec;
  spec.left = kInitialLeft;
  spec.top = kInitialTop;
  spec.width = kInitialWidth;
  spec.height = kInitialHeight;
  spec.has_picture = true;
  spec.picture = PictureId::kRemote;
  spec.listener = this;
  window_ = app.platform.NewWindow(spec);
  overlay_ = window_->AddImage(PictureId::kRemotePressed, 0, 0);
  for (int i = 0; i < 4; ++i)
    lamps_[i] = window_->AddCircle(kLampLefts[i], kLampTop, kLampWidth, kLampHeight, kLampLit);
  for (int i = 0; i < 4; ++i)
    buttons_[i] = window_->AddPictureControl(kButtons[i].picture, kButtons[i].left, kButtons[i].top);
}

void FrmRimo::Form_main() {
  platform::Platform& p = app_.platform;
  platform::Window& w = *window_;
  const app::StoredPlace stored = app::Read_Place(app_, app::kRemotePlace);
  // A stored Left of -120 is the initial place: the remote was never placed.
  const bool usable =
      stored.present && app::Parse_Number(stored.left_text) != static_cast<double>(kInitialLeft);
  float left, top;
  if (usable) {
    left = static_cast<float>(app::Parse_Long(stored.left_text));
    top = static_cast<float>(app::Parse_Long(stored.top_text));
  } else {
    // Just right of the head, top edges level.
    platform::Window& head = app_.frmBrizel().window();
    left = static_cast<float>(app::RoundHalfEven(head.Left() + head.Width()));
    top = static_cast<float>(app::RoundHalfEven(head.Top()));
  }
  // Kept on the screen at the size it has now, its initial 300 x 900 twips:
  // the bottom clamp leaves 900 twips free. It takes its working size before
  // it shows, so the taller window never flashes up.
  Keep_On_Screen(p, Box{0, 0, w.Width(), w.Height()}, left, top);
  shape::Size_Rimo(w);
  w.Move(left, top);
  w.Show();
  placed_ = true;
}

void FrmRimo::Load_RGN010() { shape::Set_RGN(app_, app::kSlotRemote, *window_); }
void FrmRimo::Load_RGN020() { shape::Set_RGN(app_, app::kSlotRemoteSignal, *window_); }

void FrmRimo::Unload() { window_->Hide(); }

void FrmRimo::Write_Place() {
  // A remote that never stood on the screen in this life has no place of its
  // own to keep: the one stored stays, but a first run still stores the
  // initial place.
  if (!placed_ && app::Read_Place(app_, app::kRemotePlace).present) return;
  // Nor is a place read back where the window system places windows itself.
  if (app_.platform.Abilities().placement != platform::Placement::kWhereAsked) return;
  app::Ini_Batch save(app_);
  app::Write_Place(app_, app::kRemotePlace, window_->Left(), window_->Top());
}

void FrmRimo::ControlMouseDown(int index, int, int, float, float) {
  if (index < 0 || index > 3) return;
  app::FanState& fan = app_.fan;
  indexx = index;
  nLeft = app::RoundHalfEven(window_->ControlLeft(buttons_[index]));
  nTop = app::RoundHalfEven(window_->ControlTop(buttons_[index]));
  pressed_ = true;
  // 8 twips is about half a pixel: controls stand at the pixel their twips
  // round up to, so every button visibly sinks by one pixel.
  window_->MoveControl(buttons_[index], static_cast<float>(nLeft),
                       static_cast<float>(nTop) + kSinkTwips);
  const bool off = fan.nPower == app::POWER_OFF;
  switch (index) {
    case 0:  // faster
      if (off) return;
      fan.nSpeed = fan.nSpeed - 1;
      if (fan.nSpeed < 0) fan.nSpeed = 0;
      break;
    case 1:  // slower
      if (off) return;
      fan.nSpeed = fan.nSpeed + 1;
      if (fan.nSpeed > 3) fan.nSpeed = 3;
      break;
    case 2:  // power
      fan.nPower = off ? 0 : app::POWER_OFF;
      break;
    case 3:  // oscillation
      if (off) return;
      if (fan.nKubiSwitch == 0) {
        fan.nKubiSwitch = 1;
        anim::Apply_Kubi_Range(fan, fan.nPos);
        fan.nPos = fan.nKubiStart;
      } else {
        fan.nKubiSwitch = 0;
        anim::Apply_Kubi_Range(fan, fan.nPos);
      }
      app_.frmMenu().menus[kMkubi].checked = fan.nKubiSwitch == 0;
      break;
  }
  Show_Speed(app_);
  Load_RGN020();
  window_->SetImageVisible(overlay_, true);
  Apply_Power(app_);
}

void FrmRimo::ControlMouseUp(int, int, int, float, float) {
  // A release without a press of ours (the press went to another window)
  // moves nothing back.
  if (pressed_) {
    window_->MoveControl(buttons_[indexx], static_cast<float>(nLeft), static_cast<float>(nTop));
    pressed_ = false;
  }
  Load_RGN010();
  window_->SetImageVisible(overlay_, false);
}

void FrmRimo::MouseDown(int button, int, float x, float y) {
  // Cut to its signal look while a button is held, else at rest.
  if (!shape::Outline_Takes(app_, pressed_ ? app::kSlotRemoteSignal : app::kSlotRemote, x, y)) {
    return;
  }
  if (button == platform::kLeftButton) window_->BeginDrag();
  if (button == platform::kRightButton) Popup(app_, app_.frmMenu().menus[kMpopremo], *window_);
}

// A close from the window system puts the remote away as switching it off
// does: the fan stays, and the remote is no longer in use.
void FrmRimo::QueryUnload() {
  if (app::Remote_In_Use(app_.fan)) rimoon_Click(app_);
}

}  // namespace brizel::ui
