// When the desktop's monitors change (one plugged in, switched off, moved or
// given another size): the fan and its remote go back wholly onto monitors
// that exist, by the rule that places them at start-up.
#pragma once

#include "platform/platform.h"

namespace brizel::ui {

class Forms;

// Head and base together, then the remote where it is shown, each kept on
// the monitors as start-up keeps them (Keep_On_Screen). A window that lies on
// them stays where it is; the base moves and the head is seated on it again.
void Keep_Fan_On_Screen(Forms& app);

class MonitorsWatch final : public platform::MonitorListener {
 public:
  explicit MonitorsWatch(Forms& app) : app_(app) {}
  void MonitorsChanged() override { Keep_Fan_On_Screen(app_); }

 private:
  Forms& app_;
};

}  // namespace brizel::ui
