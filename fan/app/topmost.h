#pragma once

#include "platform/platform.h"

namespace brizel::app {

class Brizel;

// Shows the window and keeps it above ordinary windows, on top of the
// program's others, as far as the window system can (WindowAbilities::above):
// -1 when the window system keeps it above and agreed, 0 when it refused,
// when it was only asked and cannot tell, or when it cannot keep it above.
int Set_TopMost(Brizel& app, platform::Window& window);

}  // namespace brizel::app
