// One running fan as the state, the outlines and the animation see it: the
// platform it runs on, its state, and the head window. Every procedure of
// the program takes this (or ui::Forms, which is this and the windows) as
// its first argument.
#pragma once

#include <vector>

#include "app/fan_state.h"
#include "platform/platform.h"

namespace brizel::app {

class Brizel {
 public:
  explicit Brizel(platform::Platform& platform_in) : platform(platform_in) {}
  virtual ~Brizel() = default;
  Brizel(const Brizel&) = delete;
  Brizel& operator=(const Brizel&) = delete;

  platform::Platform& platform;
  FanState fan;

  // The head window, which the floor of the windows makes (hidden) the first
  // time anything touches it. The animation paints and cuts it.
  virtual platform::Window& HeadWindow() = 0;

  // The Put_Ini writes gathered by the open Ini_Batch scopes (app/settings.h).
  std::vector<platform::SettingWrite> ini_pending;
  int ini_batch_depth = 0;
};

}  // namespace brizel::app
