// The stand: a borderless window cut to the stand at the current pole height.
// Its moves are followed so that every move re-seats the head.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "ui/forms.h"
#include "ui/press_filter.h"

namespace brizel::ui {

// Where the head sits on the base at pole height `hei`: its top-left corner
// relative to the base's (twips). One pixel left, lifted by the pole; at a
// height without a seat, the base's own corner.
struct Seat {
  float left, top;
};
Seat Head_Seat(int hei);

// Seats the head on the base for nHei, re-cuts the base, shows the base.
void Move_Head(Forms& app);

class FrmBase : public platform::WindowListener {
 public:
  explicit FrmBase(Forms& app);

  // Shows the base; the first show runs its Load handler.
  void Show();
  // Runs when the base is first shown.
  void Load();

  void MouseDown(int button, int shift, float x, float y) override;
  void MouseUp(int button, int shift, float x, float y) override;
  void QueryUnload() override;

  platform::Window& window() { return *window_; }
  // The head follows the base no more (the exit, before the windows go).
  void Stop_Following();

 private:
  // The base's move handler: every step of a move of the base, and its end,
  // re-seats the head.
  class Base_WndProc : public platform::MoveListener {
   public:
    explicit Base_WndProc(Forms& app) : app_(app) {}
    void WindowMoved(platform::MoveNotice notice) override;

   private:
    Forms& app_;
  };

  Forms& app_;
  Base_WndProc proc_;
  PressFilter presses_;
  std::unique_ptr<platform::Window> window_;
  bool loaded_ = false;
};

}  // namespace brizel::ui
