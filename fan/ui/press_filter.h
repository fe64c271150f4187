// Presses outside a window's outline, where the window system hands them on.
//
// A window system that only draws a window transparent outside its outline
// still gives the window the presses there, which on a cut window go to
// whatever lies beneath. The fan leaves such a press alone, and the moves and
// the release that belong to it, as if it had never come.
#pragma once

#include "app/brizel.h"
#include "shape/rgn_proc.h"

namespace brizel::ui {

class PressFilter {
 public:
  // At a press at (x, y) on the window as it is cut now, to outline `slot`:
  // whether the fan takes it.
  bool Press(const app::Brizel& app, int slot, float x, float y) {
    taken_ = shape::Outline_Takes(app, slot, x, y);
    return taken_;
  }
  // At a move or a release: whether the press it belongs to was taken.
  bool Taken() const { return taken_; }

 private:
  bool taken_ = true;
};

}  // namespace brizel::ui
