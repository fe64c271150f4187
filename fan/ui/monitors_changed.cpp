#include "ui/monitors_changed.h"

#include "ui/forms.h"
#include "ui/frm_base.h"
#include "ui/frm_brizel.h"
#include "ui/frm_rimo.h"
#include "ui/on_screen.h"

namespace brizel::ui {

void Keep_Fan_On_Screen(Forms& app) {
  // Before the fan stands (start-up places it itself) or while it ends, nothing moves.
  if (app.ending || !app.BaseLoaded()) return;
  // Where the window system places windows itself, it keeps them on its
  // monitors, and a place read back tells nothing.
  if (app.platform.Abilities().placement != platform::Placement::kWhereAsked) return;
  platform::Window& head = app.frmBrizel().window();
  float left = head.Left(), top = head.Top();
  Keep_On_Screen(app.platform, app.frmBrizel().Fan_Extent(), left, top);
  if (left != head.Left() || top != head.Top()) {
    // As a drag moves the fan: the base goes, the head is seated on it.
    const Seat seat = Head_Seat(app.fan.nHei);
    app.frmBase().window().Move(left - seat.left, top - seat.top);
    Move_Head(app);
  }
  if (app.RimoLoaded() && app.frmRimo().window().Visible()) {
    platform::Window& remote = app.frmRimo().window();
    float remote_left = remote.Left(), remote_top = remote.Top();
    Keep_On_Screen(app.platform, Box{0, 0, remote.Width(), remote.Height()}, remote_left,
                   remote_top);
    if (remote_left != remote.Left() || remote_top != remote.Top()) {
      remote.Move(remote_left, remote_top);
    }
  }
}

}  // namespace brizel::ui
