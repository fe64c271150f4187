#include "platform/win32/win32_menu.h"

#include <vector>

#include "platform/win32/utf16.h"

namespace brizel::platform::win32 {
namespace {

// Command ids are positions in `ids` + 1 (0 means "nothing chosen").
HMENU BuildMenu(const MenuNode& parent, std::vector<int>& ids) {
  HMENU menu = CreatePopupMenu();
  for (const MenuNode& item : parent.children) {
    if (!item.visible) continue;
    if (item.caption == "-") {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::wstring caption = Widen(item.caption);
    const UINT checked = item.checked ? MF_CHECKED : MF_UNCHECKED;
    if (!item.children.empty()) {
      HMENU submenu = BuildMenu(item, ids);
      AppendMenuW(menu, MF_POPUP | MF_STRING | checked, reinterpret_cast<UINT_PTR>(submenu),
                  caption.c_str());
    } else {
      ids.push_back(item.id);
      AppendMenuW(menu, MF_STRING | checked, ids.size(), caption.c_str());
    }
  }
  return menu;
}

}  // namespace

int ShowPopupMenu(const MenuNode& root, HWND owner) {
  std::vector<int> ids;
  HMENU menu = BuildMenu(root, ids);
  POINT cursor{};
  GetCursorPos(&cursor);
  // Without the owner in the foreground the menu would not close when the
  // user clicks elsewhere; the WM_NULL afterwards lets it close cleanly.
  SetForegroundWindow(owner);
  const BOOL command = TrackPopupMenu(
      menu, TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
      cursor.x, cursor.y, 0, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
  if (command <= 0 || static_cast<std::size_t>(command) > ids.size()) return -1;
  return ids[static_cast<std::size_t>(command) - 1];
}

}  // namespace brizel::platform::win32
