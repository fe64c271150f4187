/*
 * Builds nested menu nodes from the flat table once, then sets check marks on them. The
 * constructor copies the rows first and records each node's address by id afterwards, so lookups
 * need no search. Groups are not stored: they are worked out again from neighbouring rows whenever
 * a mark is set or a click is dispatched.
 */
#include "ui/menu_tree.h"

#include <utility>

namespace brizel::ui {
namespace {

MenuNode NodeOf(const MenuItem& item) {
  MenuNode n;
  n.id = item.id;
  n.caption = item.caption;
  n.checked = item.checked;
  n.visible = item.visible;
  return n;
}

// A row without a handler matches nothing, not even itself, so it always forms a group of one.
bool SameGroup(const MenuItem& a, const MenuItem& b) {
  return a.click != nullptr && a.parent == b.parent && a.click == b.click;
}

// Adds the rows whose parent is `node` to it, in the table's order, each
// with its own children.
void AddChildren(MenuNode& node, std::span<const MenuItem> items) {
  for (const MenuItem& item : items) {
    if (item.parent != node.id) continue;
    node.children.push_back(NodeOf(item));
    // The child's subtree is finished before the next push_back can move the child, so this
    // reference stays valid.
    AddChildren(node.children.back(), items);
  }
}

void Index(MenuNode& node, MenuNode** by_id) {
  if (node.id >= 0 && node.id < kMenuIdCount) by_id[node.id] = &node;
  for (MenuNode& child : node.children) Index(child, by_id);
}

}  // namespace

MenuTree::MenuTree() {
  const std::span<const MenuItem> items = MenuItems();
  for (const MenuItem& item : items) {
    if (item.parent != kNoParent) continue;
    roots_.push_back(NodeOf(item));
    AddChildren(roots_.back(), items);
  }
  // The trees are complete: from here on no vector grows, so pointers hold.
  for (MenuNode& root : roots_) Index(root, by_id_);
}

MenuNode* MenuTree::Find(int id) {
  return id >= 0 && id < kMenuIdCount ? by_id_[id] : nullptr;
}

// Widens from id both ways while neighbours match: if just rows 4 to 7 share parent and handler,
// id 6 gives {4, 8} and Click passes index 2.
std::pair<int, int> MenuTree::GroupOf(int id) const {
  const std::span<const MenuItem> items = MenuItems();
  int first = id, last = id + 1;
  while (first > 0 && SameGroup(items[first - 1], items[id])) --first;
  while (last < kMenuIdCount && SameGroup(items[last], items[id])) ++last;
  return {first, last};
}

void MenuTree::CheckOnly(int id) {
  UncheckGroup(id);
  by_id_[id]->checked = true;
}

void MenuTree::UncheckGroup(int id) {
  const auto [first, last] = GroupOf(id);
  for (int i = first; i < last; ++i) by_id_[i]->checked = false;
}

void MenuTree::Click(Forms& app, int id) const {
  if (id < 0 || id >= kMenuIdCount) return;
  const MenuItem& item = MenuItems()[id];
  if (item.click) item.click(app, id - GroupOf(id).first);
}

}  // namespace brizel::ui
