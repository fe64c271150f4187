#include "backends/win32/win32_timers.h"

#include <mmsystem.h>

#include <algorithm>

#include "backends/common/timer_interval.h"
#include "platform/event_loop.h"

namespace brizel::backends::win32 {
namespace {

using backends::common::TimerPeriodMs;

static_assert(USER_TIMER_MINIMUM == platform::kTimerFloorMs, "the window timer's floor is the platform's");

const wchar_t kTimerWindowClass[] = L"BrizelTimers";

// Below this period the default system tick (15.6 ms) is too coarse.
constexpr int kFastInterval = 16;

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10, 1803 on); older systems
// refuse it and get a plain waitable timer.
constexpr DWORD kHighResolutionTimer = 0x00000002;

bool IsFast(int interval) {
  const int period = TimerPeriodMs(interval);
  return period > 0 && period < kFastInterval;
}

// A timer's period in performance-counter ticks.
LONGLONG PeriodTicks(int interval, LONGLONG ticks_per_second) {
  return static_cast<LONGLONG>(TimerPeriodMs(interval)) * ticks_per_second / 1000;
}

}  // namespace

struct TimerSet::Slot {
  platform::TimerListener* listener = nullptr;
  int interval = 0;
  bool enabled = false;
  bool armed = false;  // enabled with an interval above 0
  LONGLONG due = 0;    // performance-counter time of the next run
  LONGLONG period = 0;  // its period in performance-counter ticks while armed
  UINT window_timer_ms = 0;  // what SetTimer was last asked for; 0 once killed
  bool alive = true;
  UINT_PTR id = 0;  // the window timer's id: index in slots_ + 1
  // While its tick runs: when that tick was due, at which period.
  bool in_tick = false;
  LONGLONG tick_due = 0;
  LONGLONG tick_period = 0;
};

class TimerSet::SetTimer final : public platform::Timer {
 public:
  SetTimer(TimerSet& set, std::size_t index) : set_(set), index_(index) {}
  ~SetTimer() override {
    Slot& slot = Get();
    set_.CountFastInterval(slot.interval, 0);
    slot.enabled = false;
    set_.Arm(slot);
    slot.alive = false;
    slot.listener = nullptr;
  }
  void SetInterval(int milliseconds) override {
    milliseconds = backends::common::TimerInterval(milliseconds);
    Slot& slot = Get();
    set_.CountFastInterval(slot.interval, milliseconds);
    slot.interval = milliseconds;
    set_.Arm(slot);
  }
  int Interval() const override { return set_.slots_[index_]->interval; }
  std::size_t Index() const { return index_; }
  void SetEnabled(bool enabled) override {
    Slot& slot = Get();
    slot.enabled = enabled;
    set_.Arm(slot);
  }
  bool Enabled() const override { return set_.slots_[index_]->enabled; }

 private:
  Slot& Get() { return *set_.slots_[index_]; }
  TimerSet& set_;
  std::size_t index_;
};

TimerSet::TimerSet() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  ticks_per_second_ = frequency.QuadPart > 0 ? frequency.QuadPart : 1;

  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &TimerSet::WindowProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = kTimerWindowClass;
  RegisterClassExW(&window_class);  // fails harmlessly when already registered
  window_ = CreateWindowExW(0, kTimerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            instance, nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  wake_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
  if (!wake_) wake_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

TimerSet::~TimerSet() {
  if (fast_timers_ > 0) timeEndPeriod(1);
  if (wake_) CloseHandle(wake_);
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

std::unique_ptr<platform::Timer> TimerSet::Create(platform::TimerListener* listener) {
  auto slot = std::make_unique<Slot>();
  slot->listener = listener;
  slot->id = slots_.size() + 1;
  slots_.push_back(std::move(slot));
  return std::make_unique<SetTimer>(*this, slots_.size() - 1);
}

LONGLONG TimerSet::Now() const {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

void TimerSet::CountFastInterval(int old_interval, int new_interval) {
  const int before = fast_timers_;
  fast_timers_ += (IsFast(new_interval) ? 1 : 0) - (IsFast(old_interval) ? 1 : 0);
  if (before == 0 && fast_timers_ > 0) timeBeginPeriod(1);
  if (before > 0 && fast_timers_ == 0) timeEndPeriod(1);
}

void TimerSet::Arm(Slot& slot) {
  slot.armed = slot.alive && slot.enabled && slot.interval > 0;
  if (!slot.armed) {
    KillTimer(window_, slot.id);
    slot.window_timer_ms = 0;
    slot.period = 0;
    return;
  }
  const LONGLONG now = Now(), period = PeriodTicks(slot.interval, ticks_per_second_);
  slot.period = period;
  slot.due = now + period;
  // Armed again inside its own tick at the period it ticked at (a tick that
  // switches its timer off and on so that it never ticks inside itself): the
  // beat goes on from when this tick was due, so the tick's own time does not
  // stretch the period. A beat missed by less than a period (the loop woke
  // late) is made up at once; further behind, the countdown starts afresh,
  // so a long stall never turns into a burst of ticks.
  if (slot.in_tick && period == slot.tick_period) {
    const LONGLONG beat = slot.tick_due + period;
    if (beat > now - period) slot.due = std::max(beat, now);
  }
  // USER_TIMER_MINIMUM is kTimerFloorMs: both 10 ms.
  slot.window_timer_ms = static_cast<UINT>(TimerPeriodMs(slot.interval));
  ::SetTimer(window_, slot.id, slot.window_timer_ms, nullptr);
}

std::vector<int> TimerSet::SystemPeriods(const platform::Timer& timer) const {
  const auto* own = dynamic_cast<const SetTimer*>(&timer);
  if (!own) return {};
  const Slot& slot = *slots_[own->Index()];
  std::vector<int> periods;
  if (slot.window_timer_ms > 0) periods.push_back(static_cast<int>(slot.window_timer_ms));
  if (slot.armed) {
    periods.push_back(static_cast<int>((slot.period * 1000 + ticks_per_second_ / 2) / ticks_per_second_));
  }
  return periods;
}

void TimerSet::Run(std::size_t index) {
  Slot& slot = *slots_[index];
  slot.in_tick = true;
  slot.tick_due = slot.due;
  slot.tick_period = PeriodTicks(slot.interval, ticks_per_second_);
  // Restart the countdown before the tick: the listener may change or
  // destroy the timer. The slot stays (only its timer goes), and a tick may
  // make timers, which can move slots_ but never the slot.
  Arm(slot);
  platform::TimerListener* listener = slot.listener;
  if (listener) listener->Tick();
  slot.in_tick = false;
}

void TimerSet::RunDue() {
  // Indices, not iterators: a tick may create timers.
  const std::size_t count = slots_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Slot& slot = *slots_[i];
    if (slot.armed && Now() >= slot.due) Run(i);
  }
}

LONGLONG TimerSet::TicksToNextDue() const {
  const LONGLONG now = Now();
  LONGLONG nearest = -1;
  for (const auto& slot : slots_) {
    if (!slot->armed) continue;
    const LONGLONG left = slot->due - now;
    if (left <= 0) return 0;
    if (nearest < 0 || left < nearest) nearest = left;
  }
  return nearest;
}

void TimerSet::WaitForInputOrNextDue() {
  const LONGLONG left = TicksToNextDue();
  if (left == 0) return;
  if (left < 0) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    return;
  }
  if (wake_) {
    // Relative due times are negative, in 100 ns units.
    LARGE_INTEGER due;
    due.QuadPart = -std::max<LONGLONG>(1, left * 10'000'000 / ticks_per_second_);
    if (SetWaitableTimer(wake_, &due, 0, nullptr, nullptr, FALSE)) {
      MsgWaitForMultipleObjectsEx(1, &wake_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      return;
    }
  }
  const DWORD milliseconds = static_cast<DWORD>((left * 1000 + ticks_per_second_ - 1) / ticks_per_second_);
  MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void TimerSet::OnWindowTimer(UINT_PTR id) {
  if (id == 0 || id > slots_.size()) return;
  const std::size_t index = id - 1;
  const Slot& slot = *slots_[index];
  if (!slot.armed) return;
  // A window timer that fell due while Brizel's own loop had already run the
  // timer is stale: it would run it a second time in one period.
  const LONGLONG half_period = PeriodTicks(slot.interval, ticks_per_second_) / 2;
  if (Now() < slot.due - half_period) return;
  Run(index);
}

LRESULT CALLBACK TimerSet::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER) {
    auto* set = reinterpret_cast<TimerSet*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (set) set->OnWindowTimer(static_cast<UINT_PTR>(wparam));
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace brizel::backends::win32
