// The whole program on a given platform: start-up, then the event loop.
// The top floor: each backend's main() calls this and nothing else of the fan.
#pragma once

#include "platform/platform.h"

namespace brizel::startup {

// The exit status of a start on a settings file that another fan holds.
inline constexpr int kAlreadyRunningStatus = 1;

// Runs the start-up and then the platform's event loop; returns its result.
int RunBrizel(platform::Platform& platform);

}  // namespace brizel::startup
