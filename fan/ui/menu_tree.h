// The two popup menus of the start-up form, as a tree that the platform
// shows: the main menu mpop and the remote's menu mpopremo. Check marks and
// visibility are set here and read by the platform each time a menu opens.
#pragma once

#include "platform/platform.h"

namespace brizel::ui {

using platform::MenuNode;

// Every item's id: what PopupMenu returns when the item is chosen.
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

class MenuTree {
 public:
  MenuTree();
  MenuTree(const MenuTree&) = delete;
  MenuTree& operator=(const MenuTree&) = delete;

  MenuNode mpop;
  MenuNode mpopremo;

  // Named items, pointing into the two trees above.
  MenuNode* mremoend;
  MenuNode* mFile;
  MenuNode* mFileName[4];
  MenuNode* mFileNameP;
  MenuNode* sep003;
  MenuNode* mkubi;
  MenuNode* mbiyon;
  MenuNode* mbiyoyo[3];
  MenuNode* sep004;
  MenuNode* oyatimer;
  MenuNode* mtimer[5];
  MenuNode* rimoon;
  MenuNode* sep001;
  MenuNode* selcolor;
  MenuNode* COL[4];
  MenuNode* mlogin;
  MenuNode* mver;
  MenuNode* sep002;
  MenuNode* mend;

  // The item with this id, or nullptr.
  MenuNode* Find(int id);

 private:
  MenuNode* by_id_[kMenuIdCount] = {};
};

}  // namespace brizel::ui
