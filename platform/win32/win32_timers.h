// Brizel's timers on the GUI thread.
//
// Each timer keeps its own due time on the performance counter and also has a
// window timer (SetTimer) behind it. Brizel's own message loops wait for
// input or the next due time (MsgWaitForMultipleObjectsEx) and run a timer
// as soon as it is due, to the millisecond once the system timer resolution
// has been raised (timeBeginPeriod(1), held only while some timer asks for
// less than a system tick). The window timer carries the ticks through the
// loops that Windows runs itself (a popup menu, a window being dragged),
// where nothing finer than USER_TIMER_MINIMUM (10 ms) is possible.
// Every run of a timer restarts both countdowns, so a timer never runs twice
// for one period. The wait for the next due time is a waitable timer, so it
// ends on time rather than on the next millisecond of a wait's timeout.
#pragma once

#include "platform/win32/windows_api.h"

#include <memory>
#include <vector>

#include "platform/platform.h"

namespace brizel::platform::win32 {

class TimerSet {
 public:
  TimerSet();
  TimerSet(const TimerSet&) = delete;
  TimerSet& operator=(const TimerSet&) = delete;
  ~TimerSet();

  std::unique_ptr<Timer> Create(TimerListener* listener);

  // Runs every timer whose time has come, each at most once.
  void RunDue();
  // Sleeps until input arrives or the next timer is due (at once when one is
  // due now, for input alone when none is running).
  void WaitForInputOrNextDue();

 private:
  class SetTimer;
  friend class SetTimer;
  struct Slot;

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void OnWindowTimer(UINT_PTR id);
  void Arm(Slot& slot);
  void Run(std::size_t index);
  void CountFastInterval(int old_interval, int new_interval);
  LONGLONG Now() const;
  // Performance-counter ticks until the next timer is due; 0 when one is
  // due now, -1 when none is running.
  LONGLONG TicksToNextDue() const;

  HWND window_ = nullptr;  // message-only window that receives WM_TIMER
  // Wakes the wait at the next due time, finer than a wait's millisecond
  // timeout (a high-resolution timer where Windows has them).
  HANDLE wake_ = nullptr;
  LONGLONG ticks_per_second_ = 1;
  int fast_timers_ = 0;    // timers whose interval is below a system tick
  std::vector<std::unique_ptr<Slot>> slots_;  // index + 1 is the window timer's id
};

}  // namespace brizel::platform::win32
