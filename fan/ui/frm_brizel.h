// The fan head: a borderless window cut to the outline of the frame it shows.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "ui/forms.h"
#include "ui/on_screen.h"
#include "ui/press_filter.h"

namespace brizel::ui {

class FrmBrizel : public platform::WindowListener {
 public:
  // Created hidden at its initial place and size.
  explicit FrmBrizel(Forms& app);

  // Placement at start-up: stored or centred place, clamped to the screen,
  // the template's size, then the base is shown and seats the head.
  void Form_main();
  // The box of head and base at the current pole height, relative to the
  // head's top-left corner, at the windows' sizes as they are now.
  Box Fan_Extent();
  // The exit's save (Save_Settings), the remote closed, the head hidden.
  void Unload();

  void Paint() override;
  void MouseDown(int button, int shift, float x, float y) override;
  void MouseMove(int buttons, int shift, float x, float y) override;
  void MouseUp(int button, int shift, float x, float y) override;
  void QueryUnload() override;

  platform::Window& window() { return *window_; }

  static constexpr float kInitialLeft = -2505, kInitialTop = 7785, kInitialSize = 450;

 private:
  Forms& app_;
  std::unique_ptr<platform::Window> window_;
  PressFilter presses_;
};

}  // namespace brizel::ui
