// The platform in memory: windows, outlines, moves, the loop on a virtual
// clock, popups and dialogs recorded, the monitors and the settings file.
#include "backends/sim/sim_platform.h"

#include "backends/common/process_paths.h"

#include "backends/common/menu_walk.h"
#include "backends/common/monitors.h"
#include "backends/settings/ini_bytes.h"

namespace brizel::backends::sim {

using backends::common::PhysicalToTwips;
using backends::common::PlaceToPhysical;
using backends::common::SizeToPhysical;

SimPlatform::SimPlatform() { paint_queue_.reserve(64); }
SimPlatform::~SimPlatform() = default;

// The caller owns the window. windows_ holds a bare pointer that ~SimWindow takes out again, so
// the platform must outlive its windows.
std::unique_ptr<platform::Window> SimPlatform::NewWindow(const platform::WindowSpec& spec) {
  auto window = std::make_unique<SimWindow>(*this, spec);
  windows_.push_back(window.get());
  return window;
}

bool SimPlatform::IsTopMost(const platform::Window& window) const {
  return std::find(topmost_.begin(), topmost_.end(), &window) != topmost_.end();
}

std::vector<const SimWindow*> SimPlatform::Stacking() const {
  std::vector<const SimWindow*> visible;
  for (const SimWindow* w : stacking_)
    if (w->Visible()) visible.push_back(w);
  return visible;
}

// The handle is the address of the cached Outline, which SetOutline casts back; the 0 of a refusal
// is refused there too.
platform::OutlineHandle SimPlatform::CreateOutline(const std::int32_t* rects, int count) {
  ++outline_creations_;
  if (refuse_create_outline) return 0;
  return reinterpret_cast<platform::OutlineHandle>(outlines_.Get(
      rects, count, [](const std::int32_t* r, int n) { return std::make_unique<Outline>(Outline{r, n}); }));
}

std::unique_ptr<platform::Timer> SimPlatform::CreateTimer(platform::TimerListener* listener) {
  return std::make_unique<SimTimer>(*this, listener);
}

// Runs one event or one repaint and tells whether it took one. Posted events go first, so repaints
// wait until no event is left.
bool SimPlatform::RunOneQueued() {
  if (!posted_.empty()) {
    // Taken off the queue before it runs, since the event may itself process pending events and
    // must not meet itself again.
    auto event = std::move(posted_.front());
    posted_.pop_front();
    event();
    return true;
  }
  if (!paint_queue_.empty()) {
    SimWindow* w = paint_queue_.front();
    paint_queue_.erase(paint_queue_.begin());
    // Cleared before Paint, so that a repaint asked for while painting is queued anew. If the
    // window was hidden since, its paint is dropped.
    w->paint_pending_ = false;
    if (w->visible_ && w->listener_) {
      ++w->paint_events_;
      w->listener_->Paint();
    }
    return true;
  }
  return false;
}

// Idle timers and those whose tick is running are passed over. Of two timers due at 100, armed
// third and fifth, the third goes first.
SimTimer* SimPlatform::NextDueTimer(std::int64_t until) const {
  SimTimer* next = nullptr;
  for (SimTimer* t : timers_) {
    if (!t->Armed() || t->in_tick_ || t->due_ > until) continue;
    if (!next || t->due_ < next->due_ ||
        (t->due_ == next->due_ && t->armed_order_ < next->armed_order_))
      next = t;
  }
  return next;
}

// Empties the queue before each tick, so input and repaints caused by one tick run ahead of the
// next. A handler may call this again from inside; in_tick_ keeps the running timer from ticking
// within itself.
void SimPlatform::ProcessPendingEvents() {
  for (;;) {
    if (RunOneQueued()) continue;
    // A late timer ticks once, not once per missed period: with a period of 50 and a tick at 100
    // that spends 120, the clock stands at 220, one tick follows, and the next is due at 270.
    SimTimer* t = NextDueTimer(now_);
    if (!t) return;
    // A periodic timer: next due one interval on, unless the tick restarts it.
    t->Restart();
    ++t->ticks_;
    // Queued before the tick starts, so that a ProcessPendingEvents inside the tick finds them.
    for (auto it = during_tick_.begin(); it != during_tick_.end();) {
      if (it->first == t) {
        posted_.push_back(std::move(it->second));
        it = during_tick_.erase(it);
      } else {
        ++it;
      }
    }
    // ~SimTimer sets this flag through destroyed_, so after_tick learns that the timer is gone
    // without touching it.
    bool destroyed = false;
    t->destroyed_ = &destroyed;
    t->in_tick_ = true;
    auto after_tick = [&] {
      if (destroyed) return;
      t->in_tick_ = false;
      t->destroyed_ = nullptr;
    };
    // A tick may throw, as ExitProcess does. Without the clean-up the timer would stay in_tick_
    // and be skipped for good, and destroyed_ would point at a dead local.
    try {
      t->listener_->Tick();
    } catch (...) {
      after_tick();
      throw;
    }
    after_tick();
  }
}

// Jumps from one due time to the next. From 0, AdvanceBy(100) with a timer of period 40 armed at 0
// ticks at 40 and 80; the next, at 120, lies past the target, and the clock ends at 100.
void SimPlatform::AdvanceBy(std::int64_t ms) {
  const std::int64_t target = now_ + ms;
  for (;;) {
    ProcessPendingEvents();
    SimTimer* t = NextDueTimer(target);
    if (!t) break;
    now_ = std::max(now_, t->due_);
  }
  now_ = target;
  ProcessPendingEvents();
}

int SimPlatform::Run() { return 0; }

void SimPlatform::ExitProcess(int code) { throw SimExit{code}; }

// Requests that waited are queued, not run here, so the listener is not called back from inside
// this call. A null listener leaves them waiting.
void SimPlatform::SetSessionListener(platform::SessionListener* listener) {
  session_ = listener;
  if (!session_) return;
  for (auto& request : session_waiting_) Post(std::move(request));
  session_waiting_.clear();
}

void SimPlatform::RequestEnd(int code) {
  auto request = [this, code] { session_->EndRequested(code); };
  if (session_) Post(request);
  else session_waiting_.push_back(request);
}

void SimPlatform::RequestSave() {
  auto request = [this] { session_->SaveRequested(); };
  if (session_) Post(request);
  else session_waiting_.push_back(request);
}

void SimPlatform::ShowModalDialog(const platform::DialogSpec& dialog) { dialogs_.push_back(dialog); }

void SimPlatform::ShowMessage(const std::string& text) { message_boxes_.push_back(text); }

bool SimPlatform::SetStartAtLogin(bool start) {
  if (refuse_login_start) {
    ShowMessage(app::Say(app::Text::kAutostartFailed, platform::Language::kJapanese,
                              {"autostart", "refused"}));
    return false;
  }
  starts_at_login = start;
  return true;
}

float SimPlatform::ScreenWidth() const { return PhysicalToTwips(screen_width_px, scale); }
float SimPlatform::ScreenHeight() const { return PhysicalToTwips(screen_height_px, scale); }

std::vector<platform::Monitor> SimPlatform::Monitors() const {
  backends::common::MonitorList monitors;
  monitors.Add(backends::common::MonitorFromPixels(0, 0, screen_width_px, screen_height_px, scale), true);
  for (const Rect& r : other_monitors_px)
    monitors.Add(backends::common::MonitorFromPixels(r.left, r.top, r.right - r.left, r.bottom - r.top, scale),
                 false);
  return monitors.Take(ScreenWidth(), ScreenHeight());
}

void SimPlatform::ChangeMonitors(int primary_width_px, int primary_height_px,
                                 std::vector<Rect> others) {
  screen_width_px = primary_width_px;
  screen_height_px = primary_height_px;
  other_monitors_px = std::move(others);
  // Whoever listens when the notice runs hears it.
  Post([this] {
    if (monitors_) monitors_->MonitorsChanged();
  });
}

std::string SimPlatform::ReadSetting(const std::string& section, const std::string& key,
                                          const std::string& path) {
  settings_files.separator = path_separator;
  return settings_.Read(section, key, backends::settings::KnownSettingsPath(*this, path));
}

// The log is filled before refuse_writes is looked at, so refused saves appear in it too. Two
// settings in one call add two lines to writes and one entry to saves.
bool SimPlatform::WriteSettings(const std::vector<platform::SettingWrite>& list,
                                const std::string& path) {
  std::vector<std::string>& save = saves.emplace_back();
  for (const platform::SettingWrite& w : list) save.push_back(w.section + "/" + w.key + "=" + w.value);
  writes.insert(writes.end(), save.begin(), save.end());
  if (refuse_writes) return false;
  settings_files.separator = path_separator;
  return settings_.Write(list, backends::settings::KnownSettingsPath(*this, path));
}

bool SimPlatform::ClaimSettings(const std::string& path) {
  claims.push_back(path);
  return !claimed_elsewhere && settings_.Claim(backends::settings::KnownSettingsPath(*this, path));
}

std::string SimPlatform::FileBesideExe(const std::string& extension) const {
  return backends::common::FileBesideExe({exe_directory, exe_name}, PathSeparator(), extension);
}

std::string SimPlatform::SettingsPath() const { return FileBesideExe(".ini"); }

bool SimPlatform::HasSettingsFile() const { return files.count(SettingsPath()) != 0; }

void SimPlatform::Post(std::function<void()> event) { posted_.push_back(std::move(event)); }

void SimPlatform::PostDuringNextTick(const platform::Timer& timer, std::function<void()> event) {
  during_tick_.emplace_back(static_cast<const SimTimer*>(&timer), std::move(event));
}

void SimPlatform::ChooseInNextPopup(int id, std::function<void()> while_open) {
  popup_choices_.emplace_back(id, std::move(while_open));
}

void SimPlatform::ScriptDrag(std::vector<std::pair<int, int>> steps) {
  drag_steps_ = std::move(steps);
}

}  // namespace brizel::backends::sim
