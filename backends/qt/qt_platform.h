// The Linux/X11 implementation of Brizel's platform layer, on Qt 6.
//
// Windows are Qt windows that Qt never paints; their outlines and picture
// copies go straight to the X server over Qt's own xcb connection (see
// x11_server.h). Menus and dialogs are Qt widgets. Create it after the
// QApplication, on a display that PrepareDisplay let through.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/texts.h"
#include "backends/common/outline_cache.h"
#include "backends/common/process_paths.h"
#include "backends/settings/posix/ini_file.h"
#include "backends/settings/settings_on_disk.h"
#include "platform/platform.h"
#include "backends/qt/frame_watch.h"
#include "backends/qt/paint_queue.h"
#include "backends/qt/qt_notices.h"
#include "backends/qt/x11_event_filter.h"
#include "backends/qt/x11_outlines.h"

namespace brizel::backends::qt {

class ScreensWatch;
class SessionWatch;
class X11Server;

// The running program's path, as the system reports it ("" when it cannot).
std::string ReadExePath();

class QtPlatform final : public platform::Platform {
 public:
  // `arguments`: the program's arguments after its name, Qt's own taken out.
  // `scale`: physical pixels to the logical pixel (see screen_scale.h).
  explicit QtPlatform(std::vector<std::string> arguments, int scale = 1);
  ~QtPlatform() override;

  // False when Qt does not run on an X server (another QT_QPA_PLATFORM).
  bool OnX11() const { return x11_ != nullptr; }

  std::unique_ptr<platform::Window> NewWindow(const platform::WindowSpec& spec) override;
  platform::OutlineHandle CreateOutline(const std::int32_t* rects, int count) override;
  platform::WindowAbilities Abilities() const override;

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
  char PathSeparator() const override { return '/'; }
  bool StartsAtLogin() const override;
  bool SetStartAtLogin(bool start) override;

  std::string ReadSetting(const std::string& section, const std::string& key,
                               const std::string& path) override;
  bool WriteSettings(const std::vector<platform::SettingWrite>& writes, const std::string& path) override;
  bool ClaimSettings(const std::string& path) override;

 private:
  // Before the loop waits: send what is buffered for the X server, then paint
  // what is due.
  void BeforeWait();

  Notices notices_;
  backends::settings::SettingsOnDisk settings_ = backends::settings::posix::LinuxSettings([this](const app::Notice& notice) { notices_.Tell(notice); });
  std::vector<std::string> arguments_;
  int scale_;
  backends::common::ExePath exe_;
  std::unique_ptr<X11Server> x11_;
  PaintQueue paints_;
  std::unique_ptr<FrameWatch> frames_;
  std::unique_ptr<X11EventFilter> events_;
  backends::common::OutlineCache<PreparedOutline> outlines_;
  std::unique_ptr<SessionWatch> session_;
  std::unique_ptr<ScreensWatch> screens_;
};

}  // namespace brizel::backends::qt
