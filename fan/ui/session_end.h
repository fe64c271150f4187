// Ends of the program that come from its surroundings rather than from its
// exit items: each one takes the exit command's own path, so what is saved
// is what the exit saves.
#pragma once

#include "platform/platform.h"
#include "ui/commands.h"
#include "ui/forms.h"

namespace brizel::ui {

class SessionEnd final : public platform::SessionListener {
 public:
  explicit SessionEnd(Forms& app) : app_(app) {}
  void EndRequested(int code) override { Exit_Fan(app_, code); }
  void SaveRequested() override {
    if (!app_.ending) Save_Settings(app_);
  }

 private:
  Forms& app_;
};

}  // namespace brizel::ui
