// The platform layer on the Win32 API: windows, outlines, moves, timers,
// the message loop, menus, dialogs and the settings file.
#pragma once

#include "backends/win32/windows_api.h"

#include <string>

#include "app/texts.h"
#include "platform/opening.h"
#include "platform/platform.h"
#include "backends/win32/win32_pictures.h"
#include "backends/win32/win32_notices.h"
#include "backends/win32/win32_outlines.h"
#include "backends/win32/win32_settings_file.h"
#include "backends/win32/win32_timers.h"
#include "backends/win32/win32_window.h"

namespace brizel::backends::win32 {

class Win32Platform final : public platform::Platform, private DpiListener {
 public:
  // At scale 1, following the dots per inch, with no command line, until
  // the start-up tells it what it chose (TakeChoice).
  explicit Win32Platform(HINSTANCE instance);
  // The scale of the run (screen_scale.h) and the fan's command line, before
  // any window. A scale from the dots per inch follows them when a window of
  // the program goes onto a monitor of another scale; one the user chose holds.
  void TakeChoice(const platform::RunChoice& choice);
  int scale() const { return scale_; }
  // The language of a line on standard error: the user's.
  platform::Language language() const { return notices_.language(); }
  ~Win32Platform() override;

  std::unique_ptr<platform::Window> NewWindow(const platform::WindowSpec& spec) override;
  platform::OutlineHandle CreateOutline(const std::int32_t* rects, int count) override;
  // Windows are placed where asked, kept above by HWND_TOPMOST, cut by their regions.
  platform::WindowAbilities Abilities() const override {
    return {platform::Placement::kWhereAsked, platform::StayingAbove::kKept, platform::OutlineCut::kCut};
  }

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
  void SetMonitorListener(platform::MonitorListener* listener) override;
  std::string CommandLine() const override;
  std::string ExeDirectory() const override;
  std::string ExeName() const override;
  std::string FileBesideExe(const std::string& extension) const override;
  char PathSeparator() const override { return '\\'; }
  bool StartsAtLogin() const override;
  bool SetStartAtLogin(bool start) override;

  std::string ReadSetting(const std::string& section, const std::string& key,
                               const std::string& path) override;
  bool WriteSettings(const std::vector<platform::SettingWrite>& writes, const std::string& path) override;
  bool ClaimSettings(const std::string& path) override;

  // The timers, for a test to read back what they asked of the system.
  const TimerSet& Timers() const { return timers_; }

 private:
  // Handles every queued message (through IsDialogMessage for `dialog`) and
  // then the timers that are due; false when WM_QUIT came (it is posted
  // again for the outer loop).
  bool DispatchPending(HWND dialog, int* quit_code);
  // Sleeps until a message arrives or the next timer is due.
  void WaitForWork();
  // Every window, picture and outline at the scale of the new dots per inch;
  // `window` at the place the system suggests for it.
  void DpiChanged(Win32Window& window, int dpi, const RECT* suggested) override;

  HINSTANCE instance_;
  std::string command_line_;  // without "--scale N"
  int scale_ = 1;
  bool scale_follows_dpi_ = true;
  // Told in a message box: a program without a console has nowhere else.
  Win32Notices notices_;
  backends::settings::SettingsOnDisk settings_ = WindowsSettings([this](const app::Notice& notice) {
    notices_.Tell(notice, static_cast<const Win32Disk&>(settings_.Disk()).claim_name());
  });
  HICON icon_ = nullptr;
  HWND dialog_owner_ = nullptr;  // hidden; owns dialogs so they stay off the taskbar
  PictureBitmaps pictures_{scale_};
  OutlineRegions outlines_{scale_};
  TimerSet timers_;
};

}  // namespace brizel::backends::win32
