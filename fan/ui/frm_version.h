// The version dialog.
#pragma once

#include "platform/platform.h"
#include "ui/forms.h"

namespace brizel::ui {

// The dialog as the platform builds it.
platform::DialogSpec Version_Dialog();
// Shows it modally; returns when it is closed.
void Show_Version(Forms& app);

}  // namespace brizel::ui
