// The popup menu: a QMenu built from the menu tree each time it opens.
#pragma once

#include <QWindow>

#include "platform/platform.h"

namespace brizel::backends::qt {

// Opens the children of `root` with the menu's top-right corner at the mouse
// cursor; items are chosen with the left button or the keyboard. Timers and
// paints go on while it is open. The menu is the `owner`'s: the window
// system is told whose it is (WM_TRANSIENT_FOR). Drawn at `scale`, as the
// fan is: k times its size at 96 dpi. Returns the chosen item's id, or -1.
int ShowPopupMenu(const platform::MenuNode& root, QWindow* owner, int scale);

}  // namespace brizel::backends::qt
