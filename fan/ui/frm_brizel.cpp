#include "ui/frm_brizel.h"

#include <algorithm>

#include "anim/frames.h"
#include "anim/spin.h"
#include "app/parse.h"
#include "app/rounding.h"
#include "app/settings.h"
#include "app/settings_schema.h"
#include "ui/commands.h"
#include "ui/frm_base.h"
#include "ui/frm_menu.h"
#include "ui/on_screen.h"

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

  // The stored place is the head's own; the base goes under it at its seat.
  const Seat seat = Head_Seat(fan.nHei);
  const app::StoredPlace stored = app::Read_Place(app_, app::kHeadPlace);
  float left, top;
  if (stored.present) {
    left = static_cast<float>(app::Parse_Long(stored.left_text));
    top = static_cast<float>(app::Parse_Long(stored.top_text));
  } else {
    // Centred on the primary monitor for the window's size as it is now (not
    // yet the final one): the base takes that point, and the head sits on it.
    const std::vector<platform::Monitor> monitors = p.Monitors();
    const platform::Monitor primary =
        monitors.empty() ? platform::Monitor{0, 0, p.ScreenWidth(), p.ScreenHeight()} : monitors[0];
    left = primary.left + static_cast<float>(app::RoundHalfEven(primary.width - w.Width()) / 2) +
           seat.left;
    top = primary.top + static_cast<float>(app::RoundHalfEven(primary.height - w.Height()) / 2) +
          seat.top;
  }

  w.SetHeight(app_.frmMenu().Picture1Height());
  w.SetWidth(app_.frmMenu().Picture1Width());

  // Head and base wholly on the screen at their final sizes, so that the
  // base, the fan's only handle, can always be grabbed.
  Keep_On_Screen(p, Fan_Extent(), left, top);
  w.Move(left, top);

  // Showing the base loads it: it goes under the head and seats it.
  app_.frmBase().Show();
}

Box FrmBrizel::Fan_Extent() {
  const Seat seat = Head_Seat(app_.fan.nHei);
  const platform::Window& base = app_.frmBase().window();
  return Box{std::min(0.0f, -seat.left), std::min(0.0f, -seat.top),
             std::max(window_->Width(), base.Width() - seat.left),
             std::max(window_->Height(), base.Height() - seat.top)};
}

void FrmBrizel::Unload() {
  {
    // The exit's save, made once the remote has gone; the head goes after it.
    app::Ini_Batch save(app_);
    Save_Settings(app_);
    app_.UnloadRimo();
  }
  window_->Hide();
}

void FrmBrizel::Paint() { anim::Repaint_Head(app_); }

// Tested against the outline the head is cut to now, which may be a frame
// ahead of the one drawn (a press handled between a step's cut and its paint).
void FrmBrizel::MouseDown(int, int, float x, float y) {
  presses_.Press(app_, app_.fan.nCutFrame, x, y);
}

void FrmBrizel::MouseMove(int buttons, int, float, float) {
  if (buttons == platform::kLeftButton && presses_.Taken()) anim::Hold_Rule(app_.fan, buttons);
}

void FrmBrizel::MouseUp(int button, int, float, float) {
  app_.fan.nHold = app::HOLD_NONE;
  if (button == platform::kRightButton && presses_.Taken()) {
    Popup(app_, app_.frmMenu().menus[kMpop], *window_);
  }
}

// A close from the window system ends the fan as its exit does: a head closed
// on its own would leave a base with nothing on it, and nothing to save.
void FrmBrizel::QueryUnload() { Exit_Fan(app_, 0); }

}  // namespace brizel::ui
