#pragma once

#include "platform/platform.h"

namespace brizel::app {

class Brizel;

// Shows the window and keeps it above ordinary windows, on top of the
// program's others: -1 when the window system agreed, 0 when not.
int Set_TopMost(Brizel& app, platform::Window& window);

}  // namespace brizel::app
