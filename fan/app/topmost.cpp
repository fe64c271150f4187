#include "app/topmost.h"

#include "app/brizel.h"

namespace brizel::app {

int Set_TopMost(Brizel& app, platform::Window& window) {
  switch (app.platform.Abilities().above) {
    case platform::StayingAbove::kKept:
      return window.SetTopMost() ? -1 : 0;
    case platform::StayingAbove::kAsked:
      // Asked for, and maybe granted: nothing here says it was.
      window.SetTopMost();
      return 0;
    case platform::StayingAbove::kNotKept:
      break;
  }
  // Nothing can keep it above: it is shown, and nothing more is asked.
  window.Show();
  return 0;
}

}  // namespace brizel::app
