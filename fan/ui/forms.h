// One running fan with its forms: the hidden start-up form and the head,
// base and remote windows. The procedures of the windows and commands take
// this as their first argument; the floors below see it as an app::Brizel.
#pragma once

#include <memory>

#include "app/brizel.h"

namespace brizel::ui {

class FrmMenu;
class FrmBrizel;
class FrmBase;
class FrmRimo;

class Forms : public app::Brizel {
 public:
  explicit Forms(platform::Platform& platform);
  ~Forms() override;

  // The hidden start-up form: the timers, the menus, the head's size template.
  FrmMenu& frmMenu() { return *frm_menu_; }

  // The windows come into being, hidden, the first time anything touches them.
  FrmBrizel& frmBrizel();
  FrmBase& frmBase();
  FrmRimo& frmRimo();

  bool BaseLoaded() const { return frm_base_ != nullptr; }
  bool RimoLoaded() const { return frm_rimo_ != nullptr; }
  // Closes the remote window when it exists: its Unload handler runs, then
  // the window is gone until the next touch creates it again.
  void UnloadRimo();

  platform::Window& HeadWindow() override;

  // The exit is under way: no second one starts.
  bool ending = false;

 private:
  std::unique_ptr<FrmMenu> frm_menu_;
  std::unique_ptr<FrmBrizel> frm_brizel_;
  std::unique_ptr<FrmBase> frm_base_;
  std::unique_ptr<FrmRimo> frm_rimo_;
};

}  // namespace brizel::ui
