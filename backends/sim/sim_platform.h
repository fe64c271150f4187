// The platform in memory, for the logic tests and benchmarks.
//
// Time is virtual: nothing happens until the test advances the clock, and then
// the timers tick exactly when they are due. Processing the pending events
// really runs what is queued (posted input, repaints, due timer ticks), so a
// handler that processes events in its middle is interrupted as it would be on
// a desktop. Every window's place, outline and paints, the popups opened, the
// dialogs and message boxes shown and the settings files written can be read
// back. Ending the process throws SimExit.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/texts.h"
#include "backends/common/move_followers.h"
#include "backends/common/outline_cache.h"
#include "backends/common/scaled_places.h"
#include "backends/common/window_parts.h"
#include "backends/settings/settings_on_disk.h"
#include "backends/sim/sim_settings_disk.h"
#include "platform/platform.h"

namespace brizel::backends::sim {

using platform::MenuNode;
using platform::Rgb;

// Thrown by ExitProcess: the process would end here.
struct SimExit {
  int code;
};

struct Rect {
  std::int32_t left, top, right, bottom;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Paint {
  platform::PictureId source;
  int src_x, src_y, width, height, dst_x, dst_y;
};

class SimPlatform;

class SimWindow : public platform::Window {
 public:
  explicit SimWindow(SimPlatform& sim, const platform::WindowSpec& spec);
  ~SimWindow() override;

  float Left() const override;
  float Top() const override;
  float Width() const override;
  float Height() const override;
  void Move(float left, float top) override;
  void SetWidth(float width) override;
  void SetHeight(float height) override;
  void Show() override;
  void Hide() override;
  bool Visible() const override { return visible_; }
  void SetPicture(platform::PictureId picture) override;
  void PaintPicture(platform::PictureId source, int src_x, int src_y, int width, int height,
                    int dst_x, int dst_y) override;
  int AddPictureControl(platform::PictureId picture, float left, float top) override;
  float ControlLeft(int index) const override { return parts_.ControlLeft(index); }
  float ControlTop(int index) const override { return parts_.ControlTop(index); }
  void MoveControl(int index, float left, float top) override;
  int AddCircle(float left, float top, float width, float height, Rgb fill) override;
  void SetCircleFill(int index, Rgb fill) override;
  Rgb CircleFill(int index) const override { return parts_.CircleFill(index); }
  int AddImage(platform::PictureId picture, float left, float top) override;
  void SetImageVisible(int index, bool visible) override;
  bool ImageVisible(int index) const override { return parts_.ImageVisible(index); }
  bool SetTopMost() override;
  bool SetOutline(platform::OutlineHandle outline, bool redraw) override;
  void BeginDrag() override;
  void FollowMoves(platform::MoveListener* listener) override { followers_.Follow(listener); }
  void StopFollowing(platform::MoveListener* listener) override {
    followers_.StopFollowing(listener);
  }
  int PopupMenu(const MenuNode& root) override;

  // --- read back ---
  const std::string& title() const { return title_; }
  int left_px() const { return left_px_; }
  int top_px() const { return top_px_; }
  int width_px() const { return width_px_; }
  int height_px() const { return height_px_; }
  bool has_picture() const { return has_picture_; }
  platform::PictureId picture() const { return picture_; }
  bool cut() const { return outline_ != nullptr; }
  // The rectangles of the outline in force (empty when never cut).
  std::vector<Rect> Outline() const;
  // The rectangles of the outline in force, as they were passed.
  const std::int32_t* outline_rects() const { return outline_; }
  int outline_changes() const { return outline_changes_; }
  int paint_count() const { return paint_count_; }
  const Paint& last_paint() const { return last_paint_; }
  // Every paint since the log was switched on (see SimPlatform::LogPaints).
  const std::vector<Paint>& paints() const { return paints_; }
  int paint_events() const { return paint_events_; }  // Paint handler calls
  int move_count() const { return move_count_; }
  platform::WindowListener* listener() const { return listener_; }
  // The newest of those that follow the window's moves, or null.
  platform::MoveListener* move_listener() const { return followers_.newest(); }
  // Picture controls and their pixel places.
  int control_count() const { return parts_.ControlCount(); }
  int control_left_px(int index) const;
  int control_top_px(int index) const;
  int circle_count() const { return static_cast<int>(parts_.circles().size()); }

  // --- input, as the window system would deliver it (runs the handler now) ---
  void MouseDown(int button, float x = 1, float y = 1);
  void MouseUp(int button, float x = 1, float y = 1);
  void MouseMove(int buttons, float x = 1, float y = 1);
  void ControlDown(int index, int button);
  void ControlUp(int index, int button);
  // The window was covered and is uncovered: a repaint is queued.
  void Uncover();

 private:
  friend class SimPlatform;

  void QueuePaint();

  SimPlatform& sim_;
  std::string title_;
  platform::WindowListener* listener_;
  backends::common::MoveFollowers followers_;
  // The twips of the program's last move, read back while the window stays there.
  backends::common::KeptPlace kept_left_, kept_top_;
  int left_px_, top_px_, width_px_, height_px_;
  bool visible_ = false;
  bool has_picture_;
  platform::PictureId picture_;
  const std::int32_t* outline_ = nullptr;  // the outline's rectangles
  int outline_count_ = 0;
  int outline_changes_ = 0;
  int paint_count_ = 0;
  int paint_events_ = 0;
  int move_count_ = 0;
  Paint last_paint_{};
  std::vector<Paint> paints_;
  bool paint_pending_ = false;
  backends::common::WindowParts parts_;
};

class SimTimer : public platform::Timer {
 public:
  SimTimer(SimPlatform& sim, platform::TimerListener* listener);
  ~SimTimer() override;
  void SetInterval(int milliseconds) override;
  int Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return enabled_; }

  int ticks() const { return ticks_; }
  // When it is next due, or -1 when it is idle.
  std::int64_t due() const { return Armed() ? due_ : -1; }

 private:
  friend class SimPlatform;
  bool Armed() const { return enabled_ && interval_ > 0; }
  void Restart();

  SimPlatform& sim_;
  platform::TimerListener* listener_;
  int interval_ = 0;
  bool enabled_ = false;
  std::int64_t due_ = 0;
  std::uint64_t armed_order_ = 0;  // ties between timers due at once: first armed first
  int ticks_ = 0;
  bool in_tick_ = false;
  bool* destroyed_ = nullptr;  // set while it ticks: its tick may destroy it
};

// What PopupMenu did: the menu, the owner, and what was chosen.
struct PopupRecord {
  const MenuNode* root;
  const platform::Window* owner;
  int cursor_x, cursor_y;
  int chosen;
};

class SimPlatform : public platform::Platform {
 public:
  SimPlatform();
  ~SimPlatform() override;

  // --- Platform ---
  std::unique_ptr<platform::Window> NewWindow(const platform::WindowSpec& spec) override;
  platform::OutlineHandle CreateOutline(const std::int32_t* rects, int count) override;
  platform::WindowAbilities Abilities() const override { return abilities; }
  std::unique_ptr<platform::Timer> CreateTimer(platform::TimerListener* listener) override;
  void ProcessPendingEvents() override;
  int Run() override;
  [[noreturn]] void ExitProcess(int code) override;
  void SetSessionListener(platform::SessionListener* listener) override;
  void ShowModalDialog(const platform::DialogSpec& dialog) override;
  void ShowMessage(const std::string& text) override;
  float ScreenWidth() const override;
  float ScreenHeight() const override;
  std::vector<platform::Monitor> Monitors() const override;
  void SetMonitorListener(platform::MonitorListener* listener) override { monitors_ = listener; }
  std::string CommandLine() const override { return command_line; }
  std::string ExeDirectory() const override { return exe_directory; }
  std::string ExeName() const override { return exe_name; }
  std::string FileBesideExe(const std::string& extension) const override;
  char PathSeparator() const override { return path_separator; }
  bool StartsAtLogin() const override { return starts_at_login; }
  bool SetStartAtLogin(bool start) override;
  std::string ReadSetting(const std::string& section, const std::string& key,
                               const std::string& path) override;
  bool WriteSettings(const std::vector<platform::SettingWrite>& writes,
                     const std::string& path) override;
  bool ClaimSettings(const std::string& path) override;

  // --- the surroundings, set by a test before start-up ---
  // The primary monitor, at 0, 0 (physical pixels).
  int screen_width_px = 1024, screen_height_px = 768;
  // The other monitors around it, in physical pixels (right, bottom exclusive).
  std::vector<Rect> other_monitors_px;
  // Physical pixels to the logical pixel: every window, place and control is
  // kept in physical pixels, as a window system at that scale would.
  int scale = 1;
  std::string command_line;
  std::string exe_directory = "C:\\Fan";
  std::string exe_name = "brizel";
  char path_separator = '\\';
  // What this window system declares it can do, and then does: where
  // windows are not placed, a program's move leaves a window where it stands;
  // where staying above is only asked for, a topmost window is recorded as
  // asked (IsTopMost) with no promise; where it is not kept, SetTopMost only
  // shows the window and answers false. Outlines are recorded either way.
  platform::WindowAbilities abilities;
  bool refuse_create_outline = false;
  bool refuse_set_outline = false;
  int cursor_x = 500, cursor_y = 400;  // pixels

  // The settings files and their folders, kept by the settings policy that
  // every system shares (which file is read and which is saved).
  SimFiles settings_files;
  // The settings files, by path: their whole text.
  std::map<std::string, std::string>& files = settings_files.files;
  // What the settings store told, each line.
  std::vector<std::string> settings_notices;
  std::string SettingsPath() const;
  std::string& SettingsText() { return files[SettingsPath()]; }
  bool HasSettingsFile() const;
  // Every profile write, in order: "section/key=value".
  std::vector<std::string> writes;
  // Each replacement of a file: the writes it made, as above.
  std::vector<std::vector<std::string>> saves;
  // Every write fails (a full disk), as the layer reports it.
  bool refuse_writes = false;
  // The settings files claimed, in order; with `claimed_elsewhere`, another
  // program holds every one.
  std::vector<std::string> claims;
  bool claimed_elsewhere = false;
  // The entry that starts the fan at login; with `refuse_login_start`, it
  // can be neither made nor removed (as the layer reports it, in a message box).
  bool starts_at_login = false;
  bool refuse_login_start = false;

  // --- time ---
  std::int64_t now() const { return now_; }
  // Moves the clock on by `ms`, running every tick as it falls due and every
  // event queued on the way, as the event loop would.
  void AdvanceBy(std::int64_t ms);
  // Moves the clock on, without running anything: time spent inside a handler.
  void Spend(std::int64_t ms) { now_ += ms; }

  // --- input and scripting ---
  // Queues an input event; it runs at the next ProcessPendingEvents.
  void Post(std::function<void()> event);
  // Queues an input event the moment `timer`'s next tick begins: input that
  // arrives while the tick runs, and so runs where the tick processes events.
  void PostDuringNextTick(const platform::Timer& timer, std::function<void()> event);
  // What the next popups return (item ids, -1 for none), in order; once the
  // list is empty a popup returns -1. `while_open` runs inside the popup.
  void ChooseInNextPopup(int id, std::function<void()> while_open = nullptr);
  // The steps of the next drag (pixel offsets of the window, one per step).
  void ScriptDrag(std::vector<std::pair<int, int>> steps);
  void LogPaints(bool on) { log_paints_ = on; }
  // The session asks the program to end (a signal, a logout, the window
  // system gone) or to save: queued, it runs at the next ProcessPendingEvents;
  // before the program listens, it waits for it.
  void RequestEnd(int code);
  void RequestSave();
  // The desktop's monitors change to the primary of this size and `others`
  // (physical pixels), at once, as a monitor plugged in, switched off or
  // moved changes them; the program hears of it at the next
  // ProcessPendingEvents.
  void ChangeMonitors(int primary_width_px, int primary_height_px, std::vector<Rect> others);

  // --- read back ---
  const std::vector<SimWindow*>& windows() const { return windows_; }
  // Bottom to top: the order the windows were last raised in.
  std::vector<const SimWindow*> Stacking() const;
  bool IsTopMost(const platform::Window& window) const;
  const std::vector<PopupRecord>& popups() const { return popups_; }
  const std::vector<platform::DialogSpec>& dialogs() const { return dialogs_; }
  const std::vector<std::string>& message_boxes() const { return message_boxes_; }
  int drags() const { return drags_; }
  int outline_creations() const { return outline_creations_; }

 private:
  friend class SimWindow;
  friend class SimTimer;
  bool RunOneQueued();
  SimTimer* NextDueTimer(std::int64_t until) const;

  std::int64_t now_ = 0;
  std::uint64_t arm_counter_ = 0;
  std::vector<SimWindow*> windows_;
  std::vector<SimTimer*> timers_;
  std::deque<std::function<void()>> posted_;
  std::vector<std::pair<const SimTimer*, std::function<void()>>> during_tick_;
  std::vector<SimWindow*> paint_queue_;
  std::vector<const SimWindow*> stacking_;
  std::vector<const SimWindow*> topmost_;
  std::deque<std::pair<int, std::function<void()>>> popup_choices_;
  std::vector<std::pair<int, int>> drag_steps_;
  std::vector<PopupRecord> popups_;
  std::vector<platform::DialogSpec> dialogs_;
  std::vector<std::string> message_boxes_;
  int drags_ = 0;
  int outline_creations_ = 0;
  backends::settings::SettingsOnDisk settings_{std::make_unique<SimSettingsDisk>(settings_files),
                                [this](const app::Notice& notice) {
                                  settings_notices.push_back(
                                      app::NoticeLine(notice, platform::Language::kEnglish));
                                }};
  // One per block of rectangles ever passed, so that a handle names both the
  // rectangles and their count; a block seen again gets its handle again.
  struct Outline {
    const std::int32_t* rects;
    int count;
  };
  backends::common::OutlineCache<Outline> outlines_;
  bool log_paints_ = false;
  platform::SessionListener* session_ = nullptr;
  std::vector<std::function<void()>> session_waiting_;  // requests before a listener
  platform::MonitorListener* monitors_ = nullptr;
};

}  // namespace brizel::backends::sim
