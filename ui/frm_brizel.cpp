/*
 * Runs the head's window from start to exit. Form_main takes a place from the settings or the
 * middle of the screen, limits it to the screen, sizes the window and then shows the base, which
 * seats the head. After that, painting and moves with the left button held go to the animation
 * code, and a right click opens the popup menu. Unload writes the fan's state and the window's
 * place back to the settings.
 */
#include "ui/frm_brizel.h"

#include "anim/frames.h"
#include "anim/spin.h"
#include "app/parse.h"
#include "app/rounding.h"
#include "app/settings.h"
#include "ui/commands.h"
#include "ui/frm_base.h"
#include "ui/frm_menu.h"

namespace brizel::ui {

FrmBrizel::FrmBrizel(Forms& app) : app_(app) {
  platform::WindowSpec spec;
  spec.left = kInitialLeft;
  spec.top = kInitialTop;
  spec.width = kInitialSize;
  spec.height = kInitialSize;
  spec.listener = this;
  window_ = app.platform.NewWindow(spec);
}

void FrmBrizel::Form_main() {
  app::FanState& fan = app_.fan;
  platform::Platform& p = app_.platform;
  platform::Window& w = *window_;
  fan.nHold = app::HOLD_NONE;

  const std::string left_text = app::Get_Ini(app_, "Location", "Left");
  const std::string top_text = app::Get_Ini(app_, "Location", "Top");
  float left, top;
  // Both values are needed: if either is empty, the other is ignored and the window is centred.
  if (!left_text.empty() && !top_text.empty()) {
    left = static_cast<float>(app::Parse_Long(left_text));
    top = static_cast<float>(app::Parse_Long(top_text));
  } else {
    // Centred for the window's size as it is now (not yet the final one).
    left = static_cast<float>(app::RoundHalfEven(p.ScreenWidth() - w.Width()) / 2);
    top = static_cast<float>(app::RoundHalfEven(p.ScreenHeight() - w.Height()) / 2);
  }
  // The lower bound first: on a screen smaller than the window it loses.
  if (left < 0) left = 0;
  // With a screen 15360 wide and a window 3000 wide, a saved left of 14000 becomes 12360.
  if (p.ScreenWidth() - w.Width() < left)
    left = static_cast<float>(app::RoundHalfEven(p.ScreenWidth() - w.Width()));
  if (top < 0) top = 0;
  if (p.ScreenHeight() - w.Height() < top)
    top = static_cast<float>(app::RoundHalfEven(p.ScreenHeight() - w.Height()));
  w.Move(left, top);

  // Resized only after the placing, so the limits above work with the earlier size.
  w.SetHeight(app_.frmMenu().Picture1Height());
  w.SetWidth(app_.frmMenu().Picture1Width());

  // Showing the base loads it: it takes the head's place and seats the head.
  app_.frmBase().Show();
}

void FrmBrizel::Unload() {
  const app::FanState& fan = app_.fan;
  using app::Integer_Text;
  app::Put_Ini(app_, "FAN", "SPEED", Integer_Text(fan.nSpeed));
  app::Put_Ini(app_, "FAN", "POWER", Integer_Text(fan.nPower));
  // sRemocon is stored as it is; the numbers around it are turned into text first.
  app::Put_Ini(app_, "FAN", "REMOCON", fan.sRemocon);
  app::Put_Ini(app_, "FAN", "COLOR", Integer_Text(fan.nColor));
  app::Put_Ini(app_, "KUBI", "SWITCH", Integer_Text(fan.nKubiSwitch));
  app::Put_Ini(app_, "KUBI", "START", Integer_Text(fan.nKubiStart));
  app::Put_Ini(app_, "KUBI", "END", Integer_Text(fan.nKubiEnd));
  app::Put_Ini(app_, "KUBI", "HEI", Integer_Text(fan.nHei));
  app::Put_Ini(app_, "Location", "Left", app::Position_Text(window_->Left()));
  app::Put_Ini(app_, "Location", "Top", app::Position_Text(window_->Top()));
  app_.UnloadRimo();
  window_->Hide();
}

void FrmBrizel::Paint() { anim::Repaint_Head(app_); }

void FrmBrizel::MouseMove(int buttons, int, float, float) {
  // An exact match: the left button held together with another one does not count.
  if (buttons == platform::kLeftButton) anim::Hold_Rule(app_.fan, buttons);
}

void FrmBrizel::MouseUp(int button, int, float, float) {
  // Releasing any button ends the hold, before the menu opens.
  app_.fan.nHold = app::HOLD_NONE;
  if (button == platform::kRightButton) Popup(app_, app_.frmMenu().menus.mpop, *window_);
}

}  // namespace brizel::ui
