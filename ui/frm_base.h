// The stand: a borderless window cut to the stand at the current pole height.
// Its window procedure is replaced so that every move re-seats the head.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "ui/forms.h"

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

 private:
  // The replacement window procedure: every move of the base re-seats the
  // head before the move is passed on.
  class Base_WndProc : public platform::WindowProc {
   public:
    explicit Base_WndProc(Forms& app) : app_(app) {}
    void Message(platform::WindowMessage message) override;

   private:
    Forms& app_;
  };

  Forms& app_;
  Base_WndProc proc_;
  std::unique_ptr<platform::Window> window_;
  bool loaded_ = false;
};

}  // namespace brizel::ui
