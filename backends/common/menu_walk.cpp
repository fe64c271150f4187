/*
 * Walks a menu tree depth first, skipping a hidden item together with everything below it.
 * WalkMenu reports what it meets to a MenuBuilder, while the other two functions answer questions
 * about the same tree without building anything.
 */
#include "backends/common/menu_walk.h"

namespace brizel::backends::common {

using platform::MenuNode;

namespace {
bool IsSeparator(const MenuNode& item) { return item.caption == "-"; }
}  // namespace

void WalkMenu(const MenuNode& root, MenuBuilder& builder) {
  for (const MenuNode& item : root.children) {
    if (!item.visible) continue;
    if (IsSeparator(item)) {
      builder.Separator();
    } else if (!item.children.empty()) {
      builder.BeginSubmenu(item);
      // The recursion sits between Begin and End, so a builder can keep its open submenus on a
      // stack.
      WalkMenu(item, builder);
      builder.EndSubmenu(item);
    } else {
      builder.Item(item);
    }
  }
}

bool MenuShowsAnything(const MenuNode& root) {
  for (const MenuNode& item : root.children)
    if (item.visible) return true;
  return false;
}

bool MenuItemChoosable(const MenuNode& root, int id) {
  for (const MenuNode& item : root.children) {
    if (!item.visible) continue;
    if (item.id == id && item.children.empty() && !IsSeparator(item)) return true;
    if (MenuItemChoosable(item, id)) return true;
  }
  return false;
}

}  // namespace brizel::backends::common
