// A fixed modal dialog built from a DialogSpec: a captioned popup with a
// close button, labels (STATIC), buttons (BUTTON), and its images and lines
// drawn by the dialog itself.
#pragma once

#include "backends/win32/windows_api.h"

#include <functional>

#include "platform/platform.h"

namespace brizel::backends::win32 {

class PictureBitmaps;

// Waits for input or the next timer, handles what came (keyboard navigation
// of `dialog` included) and returns; false when the program is asked to quit.
using ModalPump = std::function<bool(HWND dialog)>;

// Shows the dialog centred on the screen, owned by `owner` (so it has no
// taskbar button), with the program's other windows disabled; returns when
// its first button or its close button closes it.
void ShowDialog(const platform::DialogSpec& spec, PictureBitmaps& pictures, HWND owner,
                const ModalPump& pump);

}  // namespace brizel::backends::win32
