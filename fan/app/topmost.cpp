/*
 * Turns the platform's yes or no into -1 or 0.
 */
#include "app/topmost.h"

#include "app/brizel.h"

namespace brizel::app {

int Set_TopMost(Brizel& app, platform::Window& window) {
  return app.platform.SetTopMost(window) ? -1 : 0;
}

}  // namespace brizel::app
