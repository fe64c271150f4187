#include "startup/run.h"

#include "ui/forms.h"
#include "ui/frm_menu.h"

namespace brizel::startup {

int RunBrizel(platform::Platform& platform) {
  // Lives until the process ends: the exit command ends it from inside the loop.
  static ui::Forms* app = new ui::Forms(platform);
  app->frmMenu().Load();
  return platform.Run();
}

}  // namespace brizel::startup
