#include "startup/run.h"

#include "app/settings.h"
#include "ui/forms.h"
#include "ui/frm_menu.h"

namespace brizel::startup {

int RunBrizel(platform::Platform& platform) {
  // Lives until the process ends: the exit command ends it from inside the loop.
  static ui::Forms* app = new ui::Forms(platform);
  // One fan to a settings file: a second start on the same file ends before
  // it reads or writes anything (the platform has said why), and the first
  // runs on untouched.
  if (!platform.ClaimSettings(app::Ini_Path(*app))) return kAlreadyRunningStatus;
  app->frmMenu().Load();
  return platform.Run();
}

}  // namespace brizel::startup
