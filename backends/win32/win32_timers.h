// Brizel's timers on the GUI thread, at the platform's floor: an interval of
// 1 to 9 ms ticks every 10 ms (kTimerFloorMs, which is USER_TIMER_MINIMUM).
//
// Each timer keeps its own due time on the performance counter and also has a
// window timer (SetTimer) behind it. Brizel's own message loops wait for
// input or the next due time (MsgWaitForMultipleObjectsEx) and run a timer
// as soon as it is due. What holds 100 ticks a second on Windows, by its
// documented behaviour (Wine shows none of the system tick):
// - a plain SetTimer runs at the system tick, about 15.6 ms by default, so a
//   10 ms window timer alone would tick about 64 times a second;
// - the wait for the next due time is a high-resolution waitable timer
//   (CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, Windows 10 1803 on), which ends
//   on time without a raised resolution; older systems get a plain waitable
//   timer, which follows the system timer resolution;
// - so the resolution is raised to 1 ms (timeBeginPeriod(1)) while some timer
//   runs faster than every 16 ms, and given back when none does;
// - a tick that switches its timer off and on (so that it never ticks inside
//   itself) keeps the beat: the next tick is one period after this one was
//   due, however long the tick took.
// The window timer carries the ticks through the loops that Windows runs
// itself (a popup menu, a window being dragged), every 10 ms at best, at the
// system tick's resolution. Every run of a timer restarts both countdowns, so
// a timer never runs twice for one period.
#pragma once

#include "backends/win32/windows_api.h"

#include <memory>
#include <vector>

#include "platform/platform.h"

namespace brizel::backends::win32 {

class TimerSet {
 public:
  TimerSet();
  TimerSet(const TimerSet&) = delete;
  TimerSet& operator=(const TimerSet&) = delete;
  ~TimerSet();

  std::unique_ptr<platform::Timer> Create(platform::TimerListener* listener);

  // Runs every timer whose time has come, each at most once.
  void RunDue();
  // Sleeps until input arrives or the next timer is due (at once when one is
  // due now, for input alone when none is running).
  void WaitForInputOrNextDue();

  // What the set asks of the system for `timer` (one it made), in ms: the
  // period of its window timer (SetTimer) and of its own loop's waits on the
  // waitable timer; none while it does not run.
  std::vector<int> SystemPeriods(const platform::Timer& timer) const;
  // Whether the system's timer resolution is raised to 1 ms (timeBeginPeriod).
  bool ResolutionRaised() const { return fast_timers_ > 0; }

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

}  // namespace brizel::backends::win32
