// The hidden start-up form: never shown. It owns the three timers, both
// popup menus and the head window's size template, and its Load handler is
// the whole start-up.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "ui/menu_tree.h"
#include "ui/monitors_changed.h"
#include "ui/session_end.h"

namespace brizel::ui {

class Forms;

class FrmMenu {
 public:
  explicit FrmMenu(Forms& app);
  // The window system no longer tells this form of the session's end or of
  // the monitors: a notice that came after it would reach nobody.
  ~FrmMenu();
  FrmMenu(const FrmMenu&) = delete;
  FrmMenu& operator=(const FrmMenu&) = delete;

  // The start-up, run once when the process starts.
  void Load();

  platform::Timer& Timer1() { return *timer1_; }  // spin-down
  platform::Timer& Timer2() { return *timer2_; }  // normal spin
  platform::Timer& Timer3() { return *timer3_; }  // the sleep timer's minute tick
  MenuTree menus;

  // The head window's final size (twips). The form holds a picture control,
  // Picture1, with the picture of the whole fan (art/menu_template.xpm); it
  // is never shown, and only its size is used.
  float Picture1Width() const;
  float Picture1Height() const;

 private:
  class TimerHandler : public platform::TimerListener {
   public:
    TimerHandler(Forms& app, void (*handler)(Forms&)) : app_(app), handler_(handler) {}
    void Tick() override { handler_(app_); }

   private:
    Forms& app_;
    void (*handler_)(Forms&);
  };

  Forms& app_;
  TimerHandler on_timer1_, on_timer2_, on_timer3_;
  std::unique_ptr<platform::Timer> timer1_, timer2_, timer3_;
  ui::SessionEnd session_end_;
  ui::MonitorsWatch monitors_watch_;
};

}  // namespace brizel::ui
