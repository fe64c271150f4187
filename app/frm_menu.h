// The hidden start-up form: never shown. It owns the three timers, both
// popup menus and the head window's size template, and its Load handler is
// the whole start-up.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "ui/menu_tree.h"

namespace brizel::app {

class Brizel;

class FrmMenu {
 public:
  explicit FrmMenu(Brizel& app);

  // The start-up, run once when the process starts.
  void Load();

  platform::Timer& Timer1() { return *timer1_; }  // spin-down
  platform::Timer& Timer2() { return *timer2_; }  // normal spin
  platform::Timer& Timer3() { return *timer3_; }  // the sleep timer's minute tick
  ui::MenuTree menus;

  // Picture1, the head window's size template (twips): the size of its picture.
  float Picture1Width() const;
  float Picture1Height() const;

 private:
  class TimerHandler : public platform::TimerListener {
   public:
    TimerHandler(Brizel& app, void (*handler)(Brizel&)) : app_(app), handler_(handler) {}
    void Tick() override { handler_(app_); }

   private:
    Brizel& app_;
    void (*handler_)(Brizel&);
  };

  Brizel& app_;
  TimerHandler on_timer1_, on_timer2_, on_timer3_;
  std::unique_ptr<platform::Timer> timer1_, timer2_, timer3_;
};

}  // namespace brizel::app
