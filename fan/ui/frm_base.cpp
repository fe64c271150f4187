#include "ui/frm_base.h"

#include "shape/picture_size.h"
#include "shape/rgn_proc.h"
#include "ui/commands.h"
#include "ui/frm_brizel.h"
#include "ui/frm_menu.h"

namespace brizel::ui {

namespace {

struct Pole {
  float lift;  // how far the head stands above the base
  int slot;    // the base's outline
};
constexpr Pole kPoles[3] = {
    {150, app::kSlotBaseHigh}, {75, app::kSlotBaseMid}, {0, app::kSlotBaseLow}};

bool Has_Seat(int hei) { return hei >= 0 && hei <= 2; }

// The outline the base is cut to: its pole's, or the foot alone until it has one.
int Base_Slot(int hei) { return Has_Seat(hei) ? kPoles[hei].slot : app::kSlotBaseLow; }

}  // namespace

Seat Head_Seat(int hei) {
  if (!Has_Seat(hei)) return {0, 0};
  return {-15, -kPoles[hei].lift};
}

void Move_Head(Forms& app) {
  platform::Window& base = app.frmBase().window();
  const int hei = app.fan.nHei;
  if (Has_Seat(hei)) {
    const float left = base.Left();
    const float top = base.Top();
    const Seat seat = Head_Seat(hei);
    app.frmBrizel().window().Move(left + seat.left, top + seat.top);
    shape::Set_RGN(app, kPoles[hei].slot, base);
  }
  base.Show();
}

FrmBase::FrmBase(Forms& app) : app_(app), proc_(app) {
  platform::WindowSpec spec;
  spec.has_picture = true;
  spec.picture = platform::PictureId::kBaseGrey;
  const shape::TwipsSize size = shape::PictureSizeInTwips(spec.picture);
  spec.width = size.width;
  spec.height = size.height;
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
  // Under the head, which stands at its place already: seating it moves it
  // no more, so the place the head is saved at is the place it comes back to.
  platform::Window& head = app_.frmBrizel().window();
  const Seat seat = Head_Seat(app_.fan.nHei);
  window_->Move(head.Left() - seat.left, head.Top() - seat.top);
  shape::Set_RGN(app_, app::kSlotBaseLow, *window_);
  Move_Head(app_);
  window_->FollowMoves(&proc_);
}

void FrmBase::Stop_Following() { window_->StopFollowing(&proc_); }

// Before a step of a move the base still stands at its old place, after it at
// the new one: the head is seated on the place the base stands at each time.
void FrmBase::Base_WndProc::WindowMoved(platform::MoveNotice) { Move_Head(app_); }

void FrmBase::MouseDown(int button, int, float x, float y) {
  if (!presses_.Press(app_, Base_Slot(app_.fan.nHei), x, y)) return;
  if (button == platform::kLeftButton) window_->BeginDrag();
}

void FrmBase::MouseUp(int button, int, float, float) {
  app_.fan.nHold = app::HOLD_NONE;
  if (button == platform::kRightButton && presses_.Taken()) {
    Popup(app_, app_.frmMenu().menus[kMpop], *window_);
  }
}

// A close from the window system (a window manager's close, Alt+F4) closes
// the fan for good, as its exit does: everything saved, the base's moves
// no longer followed, the process ended. A base closed on its own would leave a
// head that cannot be moved.
void FrmBase::QueryUnload() { Exit_Fan(app_, 0); }

}  // namespace brizel::ui
