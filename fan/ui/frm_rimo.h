// The remote control: four buttons, four speed lamps, and a signal look
// while a button is held.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "ui/forms.h"

namespace brizel::ui {

// Shows or closes the remote for sRemocon and sets the menu items that
// depend on it.
void Set_Remocon(Forms& app);

class FrmRimo : public platform::WindowListener {
 public:
  // Created hidden at its initial place and size, lamps lit.
  explicit FrmRimo(Forms& app);

  void Form_main();
  void Load_RGN010();  // the outline at rest
  void Load_RGN020();  // the outline of the signal look
  // Hides the window; the caller then destroys it.
  void Unload();
  // Writes the remote's place in one save, when it was placed in this life or
  // when none is stored yet: when the remote is put away, and in the exit's
  // save (Save_Settings).
  void Write_Place();

  void SetLamp(int index, platform::Rgb colour) { window_->SetCircleFill(lamps_[index], colour); }

  void MouseDown(int button, int shift, float x, float y) override;
  void ControlMouseDown(int index, int button, int shift, float x, float y) override;
  void ControlMouseUp(int index, int button, int shift, float x, float y) override;
  void QueryUnload() override;

  platform::Window& window() { return *window_; }

  static constexpr float kInitialLeft = -120, kInitialTop = 10350;
  static constexpr float kInitialWidth = 300, kInitialHeight = 900;
  static constexpr float kSinkTwips = 8;  // a held button sinks by this much

 private:
  Forms& app_;
  std::unique_ptr<platform::Window> window_;
  int buttons_[4] = {};
  int lamps_[4] = {};
  int overlay_ = 0;
  // The press being held: which button, and where it stood before.
  int indexx = 0;
  std::int32_t nLeft = 0, nTop = 0;
  bool pressed_ = false;
  bool placed_ = false;  // Form_main has put it on the screen
};

}  // namespace brizel::ui
