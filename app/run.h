// The whole program on a given platform: start-up, then the event loop.
#pragma once

#include "platform/platform.h"

namespace brizel::app {

// Runs the start-up and then the platform's event loop; returns its result.
int RunBrizel(platform::Platform& platform);

}  // namespace brizel::app
