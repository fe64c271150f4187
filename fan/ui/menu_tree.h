// The two popup menus of the start-up form, as a tree that the platform
// shows: the main menu mpop and the remote's menu mpopremo. Every item is one
// row of the menu table (ui/commands.cpp): its id, caption, parent, initial
// check and visibility, and its Click handler; the tree, the lookup by id and
// the dispatch are all made from it. Check marks and visibility are set here
// and read by the platform each time a menu opens.
#pragma once

#include <span>
#include <vector>

#include "platform/platform.h"

namespace brizel::ui {

using platform::MenuNode;

class Forms;

// Every item's id: what PopupMenu returns when the item is chosen, and the
// item's row in the menu table. A group (items that share a parent and a
// handler, as the speeds) takes consecutive ids; its handler is told the
// item's index in the group.
enum MenuId : int {
  kMpop = 0,
  kMpopremo,
  kMremoend,
  kMFile,
  kMFileName0,  // .. kMFileName0 + 3: "最強", "強", "中", "弱"
  kMFileNameP = kMFileName0 + 4,
  kSep003,
  kMkubi,
  kMbiyon,
  kMbiyoyo0,  // .. + 2: "高", "中", "低"
  kSep004 = kMbiyoyo0 + 3,
  kOyatimer,
  kMtimer0,  // .. + 4: "タイマー切", "１分", "５分", "３０分", "６０分"
  kRimoon = kMtimer0 + 5,
  kSep001,
  kSelcolor,
  kCol0,  // .. + 3: "Ｂａｓｉｃ", "Ｐｉｎｋ", "Ｇreen", "Yellow"
  kMlogin = kCol0 + 4,
  kMver,
  kSep002,
  kMend,
  kMenuIdCount
};

// What a root has for a parent.
inline constexpr int kNoParent = -1;

// One row of the menu table. A row's parent comes before it; a root's
// caption is never shown.
struct MenuItem {
  int id;
  const char* caption;
  int parent;
  bool checked = false;
  bool visible = true;
  // Run when the item is chosen, with its index in its group (0 for an item
  // alone); none for a submenu, a separator or a root.
  void (*click)(Forms& app, int index) = nullptr;
};

// The menu table, in the order the items appear, row i the item of id i.
std::span<const MenuItem> MenuItems();

class MenuTree {
 public:
  MenuTree();
  MenuTree(const MenuTree&) = delete;
  MenuTree& operator=(const MenuTree&) = delete;

  // The item (or the root, kMpop and kMpopremo) with this id.
  MenuNode& operator[](int id) { return *by_id_[id]; }
  // The item with this id, or nullptr.
  MenuNode* Find(int id);

  // Checks this item and no other of its group.
  void CheckOnly(int id);
  // Unchecks every item of this item's group.
  void UncheckGroup(int id);

  // Runs the handler of the item with this id, if it has one.
  void Click(Forms& app, int id) const;

 private:
  // The ids of the first and one past the last item of this item's group.
  std::pair<int, int> GroupOf(int id) const;

  std::vector<MenuNode> roots_;
  MenuNode* by_id_[kMenuIdCount] = {};
};

}  // namespace brizel::ui
