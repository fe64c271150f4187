// The version dialog.
#pragma once

#include "app/brizel.h"
#include "platform/platform.h"

namespace brizel::ui {

// The dialog as the platform builds it.
platform::DialogSpec Version_Dialog();
// Shows it modally; returns when it is closed.
void Show_Version(app::Brizel& app);

}  // namespace brizel::ui
