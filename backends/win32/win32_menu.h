// Popup menus from a MenuNode tree.
//
// A Win32 menu cannot hide an item, so the menu is built afresh from the tree
// each time it opens, with exactly the visible items, their check marks,
// separators and submenus, and destroyed when it closes.
//
// The items are drawn here, not by the system: the system's menu font may
// have no Japanese glyphs (a fresh Wine prefix shows every caption as a row
// of boxes), so they are drawn in a Japanese face found as the dialog finds
// its fonts.
#pragma once

#include "backends/win32/windows_api.h"

#include "platform/menus_and_dialogs.h"

namespace brizel::backends::win32 {

// Opens the children of `root` with the menu's top-right corner at the mouse
// cursor (TPM_RIGHTALIGN), items chosen with the left button; returns the
// chosen node's id, or -1 when the menu closed without a choice. `owner`
// passes its WM_MEASUREITEM and WM_DRAWITEM on to HandleMenuItemMessage.
int ShowPopupMenu(const platform::MenuNode& root, HWND owner);

// Measures or draws an item of a menu opened by ShowPopupMenu, at the
// owner's scale (k times its size at 96 dpi); false for any other message,
// which the owner handles as before.
bool HandleMenuItemMessage(UINT message, LPARAM lparam, int scale);

// The font the items are drawn with at `scale`.
HFONT MenuFont(int scale);

// Draws an item as the menu shows it, into `dc` within `box`.
void DrawMenuItem(HDC dc, const RECT& box, const wchar_t* caption, bool checked, bool selected,
                  int scale);

}  // namespace brizel::backends::win32
