#include "ui/menu_tree.h"

namespace brizel::ui {
namespace {

MenuNode Item(int id, const char* caption, bool checked = false) {
  MenuNode n;
  n.id = id;
  n.caption = caption;
  n.checked = checked;
  return n;
}

MenuNode Submenu(int id, const char* caption, std::vector<MenuNode> children) {
  MenuNode n = Item(id, caption);
  n.children = std::move(children);
  return n;
}

void Index(MenuNode& node, MenuNode** by_id) {
  if (node.id >= 0 && node.id < kMenuIdCount) by_id[node.id] = &node;
  for (MenuNode& child : node.children) Index(child, by_id);
}

}  // namespace

MenuTree::MenuTree() {
  mpopremo = Submenu(kMpopremo, "mpopremo", {Item(kMremoend, "終了")});
  mpopremo.visible = false;  // a root: its caption is never shown
  mpop = Submenu(kMpop, "mpop",
                 {
                     Submenu(kMFile, "風量",
                             {Item(kMFileName0 + 0, "最強"), Item(kMFileName0 + 1, "強", true),
                              Item(kMFileName0 + 2, "中"), Item(kMFileName0 + 3, "弱")}),
                     Item(kMFileNameP, "電源"),
                     Item(kSep003, "-"),
                     Item(kMkubi, "首振り"),
                     Submenu(kMbiyon, "高さ",
                             {Item(kMbiyoyo0 + 0, "高"), Item(kMbiyoyo0 + 1, "中"),
                              Item(kMbiyoyo0 + 2, "低", true)}),
                     Item(kSep004, "-"),
                     Submenu(kOyatimer, "おやすみタイマー",
                             {Item(kMtimer0 + 0, "タイマー切", true), Item(kMtimer0 + 1, "１分"),
                              Item(kMtimer0 + 2, "５分"), Item(kMtimer0 + 3, "３０分"),
                              Item(kMtimer0 + 4, "６０分")}),
                     Item(kRimoon, "リモコンを使う"),
                     Item(kSep001, "-"),
                     Submenu(kSelcolor, "選べる４色",
                             {Item(kCol0 + 0, "Ｂａｓｉｃ"), Item(kCol0 + 1, "Ｐｉｎｋ"),
                              Item(kCol0 + 2, "Ｇreen"), Item(kCol0 + 3, "Yellow")}),
                     Item(kMlogin, "ログイン時に起動"),
                     Item(kMver, "バージョン情報"),
                     Item(kSep002, "-"),
                     Item(kMend, "終了"),
                 });
  // The trees are complete: from here on no vector grows, so pointers hold.
  Index(mpopremo, by_id_);
  Index(mpop, by_id_);
  mremoend = by_id_[kMremoend];
  mFile = by_id_[kMFile];
  for (int i = 0; i < 4; ++i) mFileName[i] = by_id_[kMFileName0 + i];
  mFileNameP = by_id_[kMFileNameP];
  sep003 = by_id_[kSep003];
  mkubi = by_id_[kMkubi];
  mbiyon = by_id_[kMbiyon];
  for (int i = 0; i < 3; ++i) mbiyoyo[i] = by_id_[kMbiyoyo0 + i];
  sep004 = by_id_[kSep004];
  oyatimer = by_id_[kOyatimer];
  for (int i = 0; i < 5; ++i) mtimer[i] = by_id_[kMtimer0 + i];
  rimoon = by_id_[kRimoon];
  sep001 = by_id_[kSep001];
  selcolor = by_id_[kSelcolor];
  for (int i = 0; i < 4; ++i) COL[i] = by_id_[kCol0 + i];
  mlogin = by_id_[kMlogin];
  mver = by_id_[kMver];
  sep002 = by_id_[kSep002];
  mend = by_id_[kMend];
}

MenuNode* MenuTree::Find(int id) {
  return id >= 0 && id < kMenuIdCount ? by_id_[id] : nullptr;
}

}  // namespace brizel::ui
