// A private X server for one test (Xvfb on a display number it picks itself,
// optionally with openbox), the real brizel binary run in a fresh directory
// of its own, and xdotool to drive the mouse and keyboard.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include <chrono>
#include <memory>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace brizel::x11test {

using testsupport::WholeFileOrEmpty;

using namespace std::chrono_literals;

// Polls `done` until it is true or the deadline passes; true when it was.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 10s);

// The window managers the tests run under (all Debian packages), and the
// desktops that composite: GNOME's mutter and KDE's KWin on X11, openbox with
// a compositor that draws shadows, and Weston with Xwayland, nested in the
// Xvfb (its X server is Xwayland's, its picture the Xvfb's); and the tiling
// ones: i3 on Xvfb, sway headless with its Xwayland (its picture read with grim).
enum class WindowManager {
  kNone, kOpenbox, kIcewm, kFluxbox, kXfwm4,
  kMutter, kKwin, kOpenboxPicom, kOpenboxXcompmgr, kWeston, kI3, kSway
};
const char* NameOf(WindowManager manager);
// The desktops a CI machine may not manage to start: their tests skip, saying why.
bool MayFailToStart(WindowManager manager);
// Test names and messages show the window manager's name.
inline void PrintTo(WindowManager manager, std::ostream* os) { *os << NameOf(manager); }

class XServer {
 public:
  // Starts Xvfb with one screen of `screen` (width x height x depth), and the
  // window manager on it.
  explicit XServer(WindowManager manager, const std::string& screen = "1024x768x24");
  // With `window_manager`, openbox.
  explicit XServer(bool window_manager, const std::string& screen = "1024x768x24")
      : XServer(window_manager ? WindowManager::kOpenbox : WindowManager::kNone, screen) {}
  // Starts Xorg with the dummy video driver instead (xserver-xorg-video-dummy)
  // and `xorg_conf` as its configuration: a server whose RandR outputs can be
  // switched on and off while programs run. When it cannot start, failure()
  // says why.
  struct XorgDummy {
    std::string xorg_conf;
  };
  explicit XServer(const XorgDummy& xorg);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool ok() const { return !display_.empty(); }
  // Why the server or its desktop did not start, when it did not.
  const std::string& failure() const { return failure_; }
  const std::string& display() const { return display_; }
  // The display whose root shows what a person sees: the Xvfb that Weston's
  // output stands on, or else display().
  const std::string& screen_display() const { return screen_display_.empty() ? display_ : screen_display_; }
  // Starts a program on this display, ended with the server; its pid.
  pid_t Start(const std::vector<std::string>& argv);
  // The screen's pixels as 0xRRGGBB, row by row, as `import -window root`
  // reads them from screen_display(); empty when it fails.
  std::vector<std::uint32_t> Import(int x, int y, int width, int height) const;
  // Runs a program on this display to its end; its exit status, or -1.
  int Run(const std::vector<std::string>& argv) const;
  // xdotool with these arguments.
  int Xdotool(const std::vector<std::string>& args) const;
  // The X server dies (SIGKILL), as when the session's server crashes.
  void Kill();
  // The compositor the desktop started with ends, the window manager runs on.
  void StopCompositor();
  // picom starts (again) on the desktop, as after StopCompositor; true once
  // it owns the compositor's selection.
  bool StartPicom();
  // Adds resource lines ("Xft.dpi: 192") to the server's resource database, as
  // a desktop's settings do; 0 when xrdb took them.
  int MergeResources(const std::string& lines) const;

 private:
  bool StartWindowManager(WindowManager manager, const std::string& display);
  bool StartWeston(const std::string& display);
  bool StartSway();
  // Every one of `programs` is installed; else failure() names the first that is not.
  bool AllInstalled(std::initializer_list<const char*> programs);
  // A home of the desktop's own (home_), made afresh.
  void MakeHome();
  // The same with its runtime folder, which it returns.
  std::string MakeHomeWithRuntime();
  // The window manager's stderr, last lines, for failure().
  std::string ManagerErrors() const;

  pid_t xvfb_ = -1, window_manager_ = -1, bus_ = -1;
  std::vector<pid_t> others_;  // compositors, programs: each in a process group of its own
  std::string display_, screen_display_, failure_;
  std::unique_ptr<testsupport::TempFolder> home_folder_;
  std::string home_;  // the window manager's own home, for its settings
  std::string wayland_;  // sway's Wayland display, for grim
};

class BrizelRun {
 public:
  // Copies the brizel binary into a new directory (the settings file lies
  // beside it) and starts it there with `args` and `env` added to its
  // environment; `display` empty runs it without any display.
  BrizelRun(const std::string& display, const std::vector<std::string>& args,
            const std::string& settings = "",
            const std::vector<std::pair<std::string, std::string>>& env = {});
  // Starts it in a directory that the caller made and keeps (the binary is
  // copied there when it is not there yet), with `env` added as above.
  struct OwnDirectory {
    std::string path;
  };
  BrizelRun(const std::string& display, const std::vector<std::string>& args,
            const OwnDirectory& directory,
            const std::vector<std::pair<std::string, std::string>>& env);
  ~BrizelRun();
  BrizelRun(const BrizelRun&) = delete;
  BrizelRun& operator=(const BrizelRun&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& directory() const { return directory_; }
  std::string SettingsPath() const { return directory_ + "/brizel.ini"; }
  std::string Settings() const;  // the settings file's text, empty when missing
  std::string Errors() const;    // what it wrote on stderr
  std::string Output() const;    // what it wrote on stdout
  // Its exit status once it has ended within the deadline (a signal counts
  // as 128 + its number).
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline = 10s);

 private:
  void Start(const std::string& display, const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::string>>& env);

  pid_t pid_ = -1;
  std::unique_ptr<testsupport::TempFolder> own_folder_;  // unless the caller's
  std::string directory_;
  std::optional<int> status_;
};

}  // namespace brizel::x11test
