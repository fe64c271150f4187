#include "app/run.h"

#include "app/brizel.h"
#include "app/frm_menu.h"

namespace brizel::app {

int RunBrizel(platform::Platform& platform) {
  // Lives until the process ends: the exit command ends it from inside the loop.
  static Brizel* app = new Brizel(platform);
  app->frmMenu().Load();
  return platform.Run();
}

}  // namespace brizel::app
