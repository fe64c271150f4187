// One running fan: the platform it runs on, its state, and its windows.
// Every procedure of the program takes this as its first argument.
#pragma once

#include <memory>

#include "app/fan_state.h"
#include "platform/platform.h"

namespace brizel::ui {
class FrmBrizel;
class FrmBase;
class FrmRimo;
}  // namespace brizel::ui

namespace brizel::app {

class FrmMenu;

class Brizel {
 public:
  explicit Brizel(platform::Platform& platform);
  ~Brizel();
  Brizel(const Brizel&) = delete;
  Brizel& operator=(const Brizel&) = delete;

  platform::Platform& platform;
  FanState fan;

  // The hidden start-up form: the timers, the menus, the head's size template.
  FrmMenu& frmMenu() { return *frm_menu_; }

  // The windows come into being, hidden, the first time anything touches them.
  ui::FrmBrizel& frmBrizel();
  ui::FrmBase& frmBase();
  ui::FrmRimo& frmRimo();

  bool BaseLoaded() const { return frm_base_ != nullptr; }
  bool RimoLoaded() const { return frm_rimo_ != nullptr; }
  // Closes the remote window when it exists: its Unload handler runs, then
  // the window is gone until the next touch creates it again.
  void UnloadRimo();

 private:
  std::unique_ptr<FrmMenu> frm_menu_;
  std::unique_ptr<ui::FrmBrizel> frm_brizel_;
  std::unique_ptr<ui::FrmBase> frm_base_;
  std::unique_ptr<ui::FrmRimo> frm_rimo_;
};

}  // namespace brizel::app
