/*
 * Keeps two windows together: the base is dragged, and its move messages run Move_Head, which
 * places the head from the base's corner and the pole height. The first show works the other way
 * round: Load puts the base where the head stands, then seats the head on it. From then on the
 * base's position leads.
 */
#include "ui/frm_base.h"

#include "shape/rgn_proc.h"
#include "ui/commands.h"
#include "ui/frm_brizel.h"
#include "ui/frm_menu.h"

namespace brizel::ui {

void Move_Head(Forms& app) {
  platform::Window& base = app.frmBase().window();
  // The head's seat: one pixel left of the base, lifted by the pole.
  struct Seat {
    float lift;
    int slot;
  };
  static constexpr Seat kSeats[3] = {
      {150, app::kSlotBaseHigh}, {75, app::kSlotBaseMid}, {0, app::kSlotBaseLow}};
  const int hei = app.fan.nHei;
  // Any other height leaves the head and the cut as they are; the base is still shown.
  if (hei >= 0 && hei <= 2) {
    const float left = base.Left();
    const float top = base.Top();
    // With nHei 0 and the base at (1000, 2000), the head goes to (985, 1850).
    app.frmBrizel().window().Move(left - 15, top - kSeats[hei].lift);
    shape::Set_RGN(app, kSeats[hei].slot, base);
  }
  base.Show();
}

FrmBase::FrmBase(Forms& app) : app_(app), proc_(app) {
  platform::WindowSpec spec;
  spec.width = 510;
  spec.height = 705;
  spec.has_picture = true;
  spec.picture = art::PictureId::kBaseGrey;
  spec.listener = this;
  window_ = app.platform.NewWindow(spec);
}

void FrmBase::Show() {
  if (loaded_) {
    window_->Show();
    return;
  }
  loaded_ = true;
  Load();
}

void FrmBase::Load() {
  shape::Size_Base(*window_);
  platform::Window& head = app_.frmBrizel().window();
  window_->Move(head.Left(), head.Top());
  app_.fan.hBaseWnd = window_->Handle();
  shape::Set_RGN(app_, app::kSlotBaseLow, *window_);
  Move_Head(app_);
  // Hooked last, so the Move above does not reach Move_Head through proc_; the old procedure is
  // kept for QueryUnload to put back.
  app_.fan.nOldProc = app_.platform.ReplaceWindowProc(*window_, &proc_);
}

void FrmBase::Base_WndProc::Message(platform::WindowMessage message) {
  if (message == platform::WindowMessage::kMoving || message == platform::WindowMessage::kMove)
    Move_Head(app_);
}

void FrmBase::MouseDown(int button, int, float, float) {
  if (button == platform::kLeftButton) app_.platform.BeginDrag(*window_);
}

void FrmBase::MouseUp(int button, int, float, float) {
  app_.fan.nHold = app::HOLD_NONE;
  if (button == platform::kRightButton) Popup(app_, app_.frmMenu().menus.mpop, *window_);
}

// A close from the window system: the previous procedure goes back and the
// base closes; the close is never refused.
void FrmBase::QueryUnload() {
  app_.platform.RestoreWindowProc(*window_, app_.fan.nOldProc);
  window_->Hide();
}

}  // namespace brizel::ui
