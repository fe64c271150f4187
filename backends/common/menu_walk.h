// A popup menu as every backend builds it from a MenuNode tree: hidden items
// left out, "-" a separator, an item with children a submenu. A menu with
// nothing to show is not opened: PopupMenu answers -1 at once.
#pragma once

#include "platform/menus_and_dialogs.h"

namespace brizel::backends::common {

// What a backend does at each item the walk meets, in order.
class MenuBuilder {
 public:
  virtual ~MenuBuilder() = default;
  virtual void Separator() = 0;
  // An item that can be chosen (`item.id`, `item.checked`).
  virtual void Item(const platform::MenuNode& item) = 0;
  // The items up to the matching EndSubmenu belong to `item`'s submenu.
  virtual void BeginSubmenu(const platform::MenuNode& item) = 0;
  virtual void EndSubmenu(const platform::MenuNode& item) = 0;
};

// Builds the children of `root`.
void WalkMenu(const platform::MenuNode& root, MenuBuilder& builder);

// True when the children of `root` show anything at all.
bool MenuShowsAnything(const platform::MenuNode& root);

// True when the item `id` can be chosen from `root`'s menu: a visible item
// without children, not a separator, in visible submenus only.
bool MenuItemChoosable(const platform::MenuNode& root, int id);

}  // namespace brizel::backends::common
