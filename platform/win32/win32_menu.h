// Popup menus from a MenuNode tree.
//
// A Win32 menu cannot hide an item, so the menu is built afresh from the tree
// each time it opens, with exactly the visible items, their check marks,
// separators and submenus, and destroyed when it closes.
#pragma once

#include "platform/win32/windows_api.h"

#include "platform/platform.h"

namespace brizel::platform::win32 {

// Opens the children of `root` with the menu's top-right corner at the mouse
// cursor (TPM_RIGHTALIGN), items chosen with the left button; returns the
// chosen node's id, or -1 when the menu closed without a choice.
int ShowPopupMenu(const MenuNode& root, HWND owner);

}  // namespace brizel::platform::win32
