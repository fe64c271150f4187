// The real brizel program on its own Xvfb, driven with xdotool, checked from
// outside through the X server: window places, window-manager state,
// stacking, outlines, pixels on screen, and the settings file it leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <xcb/shape.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app/fan_state.h"
#include "art/picture_id.h"
#include "art/xpm.h"
#include "backends/common/circle_rows.h"
#include "platform/twips.h"
#include "shape/outline_art.h"
#include "shape/rgn_proc.h"
#include "session_manager.h"
#include "x11_probe.h"
#include "x11_session.h"

namespace brizel::x11test {
namespace {

constexpr int kFanWidth = 34, kFanHeight = 47;

const std::string kFirstRunSettings =
    "[FAN]\nSPEED=2\nPOWER=4\nREMOCON=NO\nCOLOR=0\n"
    "[KUBI]\nSWITCH=1\nSTART=1\nEND=12\nHEI=2\n";

std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<Rect> ToRects(const shape::ArtOutline& outline) {
  std::vector<Rect> rects;
  for (int i = 0; i < outline.count; ++i) {
    const shape::OutlineRect& r = outline.rects[i];
    rects.push_back(Rect{r.left, r.top, r.right, r.bottom});
  }
  return rects;
}

int TopOf(const std::vector<Rect>& rects) {
  int top = 1 << 30;
  for (const Rect& r : rects) top = std::min(top, r.top);
  return top;
}

// A point of the screen that lies inside the window's outline, near the
// middle of its top square.
bool PointInside(Display& x, xcb_window_t window, int* px, int* py) {
  const Place place = x.PlaceOf(window);
  const std::vector<bool> in = PixelsOf(x.ShapeRects(window), place.width, place.height);
  for (int radius = 0; radius < place.width / 2; ++radius) {
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        const int cx = place.width / 2 + dx, cy = place.width / 2 + dy;
        if (cx < 0 || cy < 0 || cx >= place.width || cy >= place.height) continue;
        if (in[static_cast<std::size_t>(cy) * place.width + cx]) {
          *px = place.x + cx;
          *py = place.y + cy;
          return true;
        }
      }
    }
  }
  return false;
}

// A window's outline: its bounding shape, or, for a window that is a whole
// box and is cut by its input shape alone (on Xwayland), that.
std::vector<Rect> OutlineOf(Display& x, xcb_window_t window) {
  std::vector<Rect> shape = x.ShapeRects(window);
  const Place p = x.PlaceOf(window);
  if (shape.size() == 1 && shape[0] == Rect{0, 0, p.width, p.height}) return x.InputShapeRects(window);
  return shape;
}

// The fan's two windows once both stand on the screen, told apart by their
// outlines: the head's reaches the top rows, the base's starts at its pole.
struct Fan {
  xcb_window_t head = 0, base = 0;
};

// At scale `k` every window is k times its size.
std::optional<Fan> WaitForFan(Display& x, pid_t pid, int k = 1) {
  Fan fan;
  const bool found = WaitUntil([&] {
    fan = Fan{};
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(pid))) {
      if (!x.Mapped(w) || x.OverrideRedirect(w)) continue;
      const Place p = x.PlaceOf(w);
      if (p.width != kFanWidth * k || p.height != kFanHeight * k) continue;
      const std::vector<Rect> shape = OutlineOf(x, w);
      if (shape.empty()) continue;
      (TopOf(shape) < 10 * k ? fan.head : fan.base) = w;
    }
    return fan.head && fan.base;
  });
  if (!found) return std::nullopt;
  return fan;
}

// The popup menu of the process once it is open.
xcb_window_t WaitForMenu(Display& x, pid_t pid) {
  xcb_window_t menu = 0;
  WaitUntil([&] {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(pid))) {
      if (x.Mapped(w) && x.OverrideRedirect(w) && x.PlaceOf(w).width > 40) {
        menu = w;
        return true;
      }
    }
    return false;
  });
  return menu;
}

// The remote's window (20 x 45 pixels, each k x k) once it stands on the screen, or 0.
xcb_window_t WaitForRemote(Display& x, pid_t pid, int k = 1) {
  xcb_window_t remote = 0;
  WaitUntil([&] {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(pid))) {
      const Place p = x.PlaceOf(w);
      if (x.Mapped(w) && !x.OverrideRedirect(w) && p.width == 20 * k && p.height == 45 * k)
        remote = w;
    }
    return remote != 0;
  });
  return remote;
}

// One test's desktop: its X server, a client connection to it, the program.
class Desktop {
 public:
  explicit Desktop(WindowManager manager, const std::string& screen = "1024x768x24")
      : server_(manager, screen) {
    if (server_.ok()) display_ = std::make_unique<Display>(server_.display());
  }
  explicit Desktop(const XServer::XorgDummy& xorg) : server_(xorg) {
    if (server_.ok()) display_ = std::make_unique<Display>(server_.display());
  }
  bool ok() const { return server_.ok() && display_ && display_->ok(); }
  XServer& server() { return server_; }
  Display& x() { return *display_; }

 private:
  XServer server_;
  std::unique_ptr<Display> display_;
};

// A desktop with the program started on it and its fan standing.
class RunningFan {
 public:
  // Use as ASSERT_NO_FATAL_FAILURE(fan.Start(...)). `desktop_colour`, when
  // given, paints the desktop before the program starts.
  void Start(bool window_manager, const std::vector<std::string>& args = {},
             std::optional<std::uint32_t> desktop_colour = std::nullopt,
             const std::string& settings = "", bool pretend_window_manager = false,
             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    Start(window_manager ? WindowManager::kOpenbox : WindowManager::kNone, args, desktop_colour,
          settings, pretend_window_manager, env);
  }
  void Start(WindowManager manager, const std::vector<std::string>& args = {},
             std::optional<std::uint32_t> desktop_colour = std::nullopt,
             const std::string& settings = "", bool pretend_window_manager = false,
             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    desktop_ = std::make_unique<Desktop>(manager);
    ASSERT_TRUE(desktop_->ok()) << "no X server for the test";
    if (pretend_window_manager) x().PretendWindowManager();
    if (desktop_colour) x().SetRootColour(*desktop_colour);
    ASSERT_NO_FATAL_FAILURE(Launch(args, settings, env, 1));
  }
  // The program on an X server with one screen of `screen` (Xvfb's form,
  // "1024x768x24"), made ready by `prepare` (its resources, its monitors)
  // before the program starts; the program is to draw at scale `k`.
  void StartPrepared(const std::string& screen, const std::function<void(XServer&)>& prepare,
                     int k, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& env,
                     const std::string& settings) {
    desktop_ = std::make_unique<Desktop>(WindowManager::kNone, screen);
    ASSERT_TRUE(desktop_->ok()) << "no X server for the test";
    if (prepare) {
      ASSERT_NO_FATAL_FAILURE(prepare(server()));
    }
    ASSERT_NO_FATAL_FAILURE(Launch(args, settings, env, k));
  }
  // The same on Xorg with the dummy driver; the test is skipped, saying
  // why, where Xorg cannot start.
  void StartOnXorg(const XServer::XorgDummy& xorg, const std::function<void(XServer&)>& prepare,
                   int k, const std::vector<std::string>& args, const std::string& settings) {
    desktop_ = std::make_unique<Desktop>(xorg);
    if (!desktop_->server().ok()) GTEST_SKIP() << desktop_->server().failure();
    ASSERT_TRUE(desktop_->ok()) << "no connection to Xorg";
    if (prepare) {
      ASSERT_NO_FATAL_FAILURE(prepare(server()));
    }
    ASSERT_NO_FATAL_FAILURE(Launch(args, settings, {}, k));
  }
  Display& x() { return desktop_->x(); }
  XServer& server() { return desktop_->server(); }
  BrizelRun& run() { return *run_; }
  const Fan& fan() const { return fan_; }

 private:
  void Launch(const std::vector<std::string>& args, const std::string& settings,
              const std::vector<std::pair<std::string, std::string>>& env, int k) {
    run_ = std::make_unique<BrizelRun>(desktop_->server().display(), args, settings, env);
    const std::optional<Fan> fan = WaitForFan(x(), run_->pid(), k);
    ASSERT_TRUE(fan) << "the fan never showed; stderr: " << run_->Errors();
    fan_ = *fan;
  }

  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<BrizelRun> run_;
  Fan fan_;
};

// ---------------------------------------------------------------------------

struct NoDisplayCase {
  const char* name;
  const char* display;  // empty: no DISPLAY at all
  const char* wayland_display;  // WAYLAND_DISPLAY, or empty for none
  const char* says;  // how its one line starts
};

// Test names show the case's name, not its bytes.
void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class WithoutDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(WithoutDisplay, SaysSoInOneLineAndFails) {
  std::vector<std::pair<std::string, std::string>> env;
  if (*GetParam().wayland_display) env.emplace_back("WAYLAND_DISPLAY", GetParam().wayland_display);
  BrizelRun run(GetParam().display, {}, "", env);
  const std::optional<int> status = run.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running without a display";
  EXPECT_NE(*status, 0);
  const std::string errors = run.Errors();
  EXPECT_EQ(errors.rfind(GetParam().says, 0), 0u) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(run.Settings(), "") << "no settings are written without a display";
}

INSTANTIATE_TEST_SUITE_P(X11, WithoutDisplay,
                         testing::Values(NoDisplayCase{"Unset", "", "", "brizel: cannot open the X display"},
                                         NoDisplayCase{"NoServer", ":31999", "", "brizel: cannot open the X display"},
                                         NoDisplayCase{"WaylandWithoutXwayland", "", "wayland-0",
                                                       "brizel: the fan needs X11 or Xwayland"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The command line: help and version wherever they stand, an unknown option
// refused with the usage; none of them opens a window or writes a setting.

struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* out;  // what standard output begins with
  const char* err;  // what standard error begins with
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class Options : public testing::TestWithParam<OptionCase> {};

TEST_P(Options, AreAnsweredWithoutAWindowOrASetting) {
  const OptionCase& c = GetParam();
  XServer server(false);
  ASSERT_TRUE(server.ok()) << "no X server for the test";
  Display x(server.display());
  ASSERT_TRUE(x.ok());
  BrizelRun run(server.display(), c.args);
  const std::optional<int> status = run.WaitForExit(5s);
  ASSERT_TRUE(status.has_value()) << "still running: the fan started";
  EXPECT_EQ(*status, c.status);
  EXPECT_EQ(run.Output().rfind(c.out, 0), 0u) << run.Output();
  EXPECT_EQ(run.Errors().rfind(c.err, 0), 0u) << run.Errors();
  EXPECT_EQ(run.Settings(), "") << "a setting was written";
}

INSTANTIATE_TEST_SUITE_P(
    X11, Options,
    testing::Values(OptionCase{"HelpBeforeANumber", {"--help", "1"}, 0, "Usage: brizel", ""},
                    OptionCase{"HelpAfterTheScale", {"--scale", "2", "--help"}, 0, "Usage: brizel", ""},
                    OptionCase{"HelpAfterANumber", {"2", "-h"}, 0, "Usage: brizel", ""},
                    OptionCase{"VersionBeforeHelp", {"--version", "--help"}, 0, "brizel ", ""},
                    OptionCase{"UnknownOption", {"--bogus"}, 2, "",
                               "brizel: unknown option \"--bogus\"\nUsage: brizel"},
                    OptionCase{"UnknownOptionAfterANumber", {"1", "-x"}, 2, "",
                               "brizel: unknown option \"-x\"\nUsage: brizel"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

class FirstRun : public testing::TestWithParam<bool> {};

TEST_P(FirstRun, CentredOnTopOutOfTheTaskbarAndExitFromTheMenuSaves) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(GetParam()));
  Display& x = f.x();
  BrizelRun& run = f.run();
  const Fan* fan = &f.fan();

  // The eight defaults, in order, from the start-up (the closed remote's
  // place follows them).
  EXPECT_EQ(WithoutCarriageReturns(run.Settings()).rfind(kFirstRunSettings, 0), 0u) << run.Settings();

  // Centred for a 450 x 450 twips window on 1024 x 768, the base at that
  // point and the head seated 1 pixel to its left at the low pole.
  EXPECT_EQ(x.PlaceOf(fan->base), (Place{497, 369, kFanWidth, kFanHeight}));
  EXPECT_EQ(x.PlaceOf(fan->head), (Place{496, 369, kFanWidth, kFanHeight}));
  for (xcb_window_t w : {fan->head, fan->base}) {
    const std::vector<std::string> state = x.NetWmState(w);
    EXPECT_TRUE(Has(state, "_NET_WM_STATE_SKIP_TASKBAR")) << "window " << w;
    EXPECT_TRUE(Has(state, "_NET_WM_STATE_ABOVE")) << "window " << w;
  }
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<xcb_window_t> stack = x.WindowsOf(static_cast<std::uint32_t>(run.pid()));
    return std::find(stack.begin(), stack.end(), fan->head) > std::find(stack.begin(), stack.end(), fan->base);
  }, 3s)) << "the head does not lie above the base";

  // A right click on the head opens the menu with its top-right corner at the cursor.
  int cx = 0, cy = 0;
  ASSERT_TRUE(PointInside(x, fan->head, &cx, &cy));
  f.server().Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
  const xcb_window_t menu = WaitForMenu(x, run.pid());
  ASSERT_NE(menu, 0u) << "no menu opened";
  const Place menu_place = x.PlaceOf(menu);
  EXPECT_EQ(menu_place.x + menu_place.width, cx);
  EXPECT_EQ(menu_place.y, cy);

  // "終了" is the last item: up from nothing selected, then Enter.
  f.server().Xdotool({"key", "Up", "Return"});
  const std::optional<int> status = run.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running after the exit command";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(WithoutCarriageReturns(run.Settings()),
            "[FAN]\nSPEED=2\nPOWER=4\nREMOCON=NO\nCOLOR=0\n"
            "[KUBI]\nSWITCH=1\nSTART=1\nEND=6\nHEI=2\n"
            "[LocationR]\nLeft=-120\nTop=10350\n"
            "[Location]\nLeft=7440\nTop=5535\n")
      << "stderr: " << run.Errors();
}

INSTANTIATE_TEST_SUITE_P(X11, FirstRun, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });

// ---------------------------------------------------------------------------

// Where a window lies in the server's stack: the place of its frame among the root's children.
std::ptrdiff_t StackIndex(Display& x, xcb_window_t window) {
  const std::vector<xcb_window_t> stack = x.RootStack();
  return std::find(stack.begin(), stack.end(), x.TopLevelOf(window)) - stack.begin();
}

// Opens the main menu from the head and gives its place.
Place OpenMenu(RunningFan& f, xcb_window_t* menu) {
  int cx = 0, cy = 0;
  if (!PointInside(f.x(), f.fan().head, &cx, &cy)) return {};
  f.server().Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
  *menu = WaitForMenu(f.x(), f.run().pid());
  return *menu ? f.x().PlaceOf(*menu) : Place{};
}

TEST(MainMenu, ItemsAreChosenWithTheLeftButtonOnly) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false));
  BrizelRun& run = f.run();
  xcb_window_t menu = 0;
  const Place place = OpenMenu(f, &menu);
  ASSERT_NE(menu, 0u);
  // "終了", the last item, just above the menu's bottom edge.
  const std::string item_x = std::to_string(place.x + 40), item_y = std::to_string(place.y + place.height - 12);
  f.server().Xdotool({"mousemove", item_x, item_y, "click", "3"});
  std::this_thread::sleep_for(300ms);  // time for a wrong choice to take effect
  EXPECT_FALSE(run.WaitForExit(0ms).has_value()) << "a right click chose the item";
  EXPECT_TRUE(f.x().Mapped(menu)) << "a right click on an item closed the menu";
  f.server().Xdotool({"click", "1"});
  const std::optional<int> status = run.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "the left button did not choose the item";
  EXPECT_EQ(*status, 0);
}

class VersionDialog : public testing::TestWithParam<WindowManager> {};

TEST_P(VersionDialog, OpensCentredAboveTheFanWithOnlyACloseButtonAndEnterClosesIt) {
  const WindowManager manager = GetParam();
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(manager));
  Display& x = f.x();
  BrizelRun& run = f.run();
  xcb_window_t menu = 0;
  OpenMenu(f, &menu);
  ASSERT_NE(menu, 0u);
  f.server().Xdotool({"key", "Up", "Up", "Return"});  // "バージョン情報", above "終了"
  xcb_window_t dialog = 0;
  ASSERT_TRUE(WaitUntil([&] {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(run.pid()))) {
      if (x.Mapped(w) && x.Title(w) == "バージョン情報") dialog = w;
    }
    return dialog != 0;
  })) << "no version dialog";
  // 3945 x 1125 twips, centred on the 1024 x 768 screen (a window manager
  // may move it by its frame).
  const Place place = x.PlaceOf(dialog);
  EXPECT_EQ(place.width, 263);
  EXPECT_EQ(place.height, 75);
  if (manager == WindowManager::kNone) {
    EXPECT_EQ(place, (Place{380, 346, 263, 75}));
  }
  EXPECT_TRUE(WaitUntil([&] { return Has(x.NetWmState(dialog), "_NET_WM_STATE_SKIP_TASKBAR"); }, 3s));

  // Above the fan, which stands in the middle of the screen too.
  const Fan& fan = f.fan();
  EXPECT_TRUE(WaitUntil([&] {
    const std::ptrdiff_t d = StackIndex(x, dialog);
    return d > StackIndex(x, fan.head) && d > StackIndex(x, fan.base);
  }, 5s)) << "the fan covers the dialog";

  // It may be moved and closed, nothing else: _MOTIF_WM_HINTS functions,
  // then decorations (move 4, close 32; border 2, title 8, menu 16).
  const std::vector<std::uint32_t> motif = x.Values(dialog, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u);
  EXPECT_EQ(motif[1], 4u | 32u);
  EXPECT_EQ(motif[2], 2u | 8u | 16u);
  if (manager != WindowManager::kNone) {
    std::vector<std::string> actions;
    EXPECT_TRUE(WaitUntil([&] {
      actions = x.AtomNames(dialog, "_NET_WM_ALLOWED_ACTIONS");
      return Has(actions, "_NET_WM_ACTION_CLOSE");
    }, 5s)) << "no close button";
    for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                               "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MINIMIZE"}) {
      // openbox keeps its minimise button whatever the window asks.
      if (manager == WindowManager::kOpenbox && std::string(action) == "_NET_WM_ACTION_MINIMIZE") continue;
      EXPECT_FALSE(Has(actions, action)) << action;
    }
    // Minimised all the same, the modal dialog (which has no taskbar
    // button to bring it back) comes back by itself.
    f.server().Xdotool({"windowminimize", std::to_string(dialog)});
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(WaitUntil([&] { return x.Mapped(dialog); }, 5s)) << "the minimised dialog stays away";
    // The keyboard goes to the dialog again, as it would on a click.
    f.server().Xdotool({"windowactivate", std::to_string(dialog)});
    WaitUntil([&] { return x.InputFocus() == dialog; }, 3s);
  }

  // "OK" is the default button.
  f.server().Xdotool({"key", "Return"});
  EXPECT_TRUE(WaitUntil([&] { return !x.Mapped(dialog); })) << "Enter did not close the dialog";
  EXPECT_FALSE(run.WaitForExit(0ms).has_value()) << "closing the dialog ended the program";
  EXPECT_TRUE(x.Mapped(f.fan().head));
}

INSTANTIATE_TEST_SUITE_P(X11, VersionDialog,
                         testing::Values(WindowManager::kNone, WindowManager::kOpenbox,
                                         WindowManager::kIcewm, WindowManager::kFluxbox,
                                         WindowManager::kXfwm4),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// ---------------------------------------------------------------------------

TEST(Remote, DraggedByItsBodyARightPressOpensItsMenuWhoseExitSavesItsPlace) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false, {}, std::nullopt,
                                  "[FAN]\nSPEED=2\nPOWER=4\nREMOCON=YES\nCOLOR=0\n"
                                  "[KUBI]\nSWITCH=1\nSTART=1\nEND=6\nHEI=2\n"
                                  "[LocationR]\nLeft=3000\nTop=3000\n"));
  Display& x = f.x();
  XServer& s = f.server();
  const xcb_window_t remote = WaitForRemote(x, f.run().pid());
  ASSERT_NE(remote, 0u) << "no remote";
  EXPECT_EQ(x.PlaceOf(remote), (Place{200, 200, 20, 45}));

  // A left press on the body, between the lamps and the buttons, drags it.
  s.Xdotool({"mousemove", "204", "240", "mousedown", "1"});
  s.Xdotool({"mousemove", "234", "260"});
  EXPECT_TRUE(WaitUntil([&] { return x.PlaceOf(remote).x == 230 && x.PlaceOf(remote).y == 220; }))
      << x.PlaceOf(remote).x << "," << x.PlaceOf(remote).y;
  s.Xdotool({"mouseup", "1"});

  // The right button opens the remote's menu on its press, at the cursor.
  s.Xdotool({"mousemove", "234", "262", "mousedown", "3"});
  const xcb_window_t menu = WaitForMenu(x, f.run().pid());
  ASSERT_NE(menu, 0u) << "no menu while the button is down";
  const Place m = x.PlaceOf(menu);
  EXPECT_EQ(m.x + m.width, 234);
  EXPECT_EQ(m.y, 262);
  s.Xdotool({"mouseup", "3"});
  s.Xdotool({"key", "Down", "Return"});  // its one item, "終了"
  const std::optional<int> status = f.run().WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running after the remote's exit";
  EXPECT_EQ(*status, 0);
  const std::string saved = WithoutCarriageReturns(f.run().Settings());
  EXPECT_NE(saved.find("[LocationR]\nLeft=3450\nTop=3300\n"), std::string::npos) << saved;
}

// ---------------------------------------------------------------------------

struct ColourCase {
  const char* name;
  std::vector<std::string> args;
  int colour;
};

// Test names show the case's name, not its bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class HeadOnScreen : public testing::TestWithParam<ColourCase> {};

// A desktop colour that no picture of the fan uses.
constexpr std::uint32_t kDesktop = 0x2040a0;

// How many pixels of the head differ from frame 12 of colour `colour` over
// the desktop colour; `gaps` counts the desktop pixels inside the guard.
int WrongPixels(Display& x, const Fan& fan, int colour, int* gaps) {
  const std::vector<bool> outline = PixelsOf(x.ShapeRects(fan.head), kFanWidth, kFanHeight);
  const Place head = x.PlaceOf(fan.head), base = x.PlaceOf(fan.base);
  const std::vector<bool> base_outline = PixelsOf(x.ShapeRects(fan.base), kFanWidth, kFanHeight);
  const art::Image& sheet = art::DecodedPicture(art::HeadSheet(colour));
  const std::vector<std::uint32_t> shot = x.Screenshot(head.x, head.y, kFanWidth, kFanHeight);
  if (sheet.width == 0 || shot.empty()) return -1;
  int wrong = 0;
  *gaps = 0;
  for (int py = 0; py < kFanHeight; ++py) {
    for (int px = 0; px < kFanWidth; ++px) {
      const std::uint32_t seen = shot[static_cast<std::size_t>(py) * kFanWidth + px];
      // The base stands 1 pixel to the right of the head and covers its lower rows.
      const int bx = head.x + px - base.x, by = head.y + py - base.y;
      const bool on_base = bx >= 0 && bx < kFanWidth && by >= 0 && by < kFanHeight &&
                           base_outline[static_cast<std::size_t>(by) * kFanWidth + bx];
      if (outline[static_cast<std::size_t>(py) * kFanWidth + px]) {
        // Frame 12 is column 4, row 0 of the sheet.
        if (seen != (sheet.At(4 * 35 + px, py) & 0xffffffu)) ++wrong;
      } else if (!on_base) {
        if (seen != kDesktop) ++wrong;
        if (py >= 1 && py <= 33 && px >= 1 && px <= 33) ++*gaps;
      }
    }
  }
  return wrong;
}

TEST_P(HeadOnScreen, CutToFrame12WithTheDesktopThroughTheGuard) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false, GetParam().args, kDesktop));
  Display& x = f.x();
  const Fan* fan = &f.fan();

  EXPECT_EQ(PixelsOf(x.ShapeRects(fan->head), kFanWidth, kFanHeight),
            PixelsOf(ToRects(shape::kHeadOutlines[12]), kFanWidth, kFanHeight))
      << "the head's outline is not frame 12's";
  int wrong = 0, gaps = 0;
  // The first paint may land a moment after the window shows.
  WaitUntil([&] { return (wrong = WrongPixels(x, *fan, GetParam().colour, &gaps)) == 0; }, 5s);
  EXPECT_EQ(wrong, 0) << "pixels differ from frame 12 over the desktop";
  EXPECT_GT(gaps, 0) << "the desktop shows nowhere inside the guard";

  // Covered and uncovered, the head paints its frame again by itself.
  const xcb_window_t cover = x.Cover(x.PlaceOf(fan->head), 0xffffff);
  WaitUntil([&] { return WrongPixels(x, *fan, GetParam().colour, &gaps) > 100; }, 2s);
  x.Uncover(cover);
  WaitUntil([&] { return (wrong = WrongPixels(x, *fan, GetParam().colour, &gaps)) == 0; }, 5s);
  EXPECT_EQ(wrong, 0) << "the uncovered head does not show frame 12 again";
}

INSTANTIATE_TEST_SUITE_P(X11, HeadOnScreen,
                         testing::Values(ColourCase{"NoArgument", {}, 0},
                                         ColourCase{"Pink", {"1"}, 1},
                                         ColourCase{"Green", {"2"}, 2},
                                         ColourCase{"Yellow", {"3"}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

class AtHomeOnTheDesktop : public testing::TestWithParam<WindowManager> {};

TEST_P(AtHomeOnTheDesktop, OnEveryWorkspaceAboveWhatTheUserActivatesNeverFocusedNorInTheTaskbar) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(GetParam()));
  Display& x = f.x();
  XServer& s = f.server();
  const Fan fan = f.fan();
  const std::vector<xcb_window_t> fan_windows{fan.head, fan.base};
  auto fan_has_focus = [&] {
    const xcb_window_t focus = x.InputFocus();
    return std::any_of(fan_windows.begin(), fan_windows.end(),
                       [&](xcb_window_t w) { return focus == w || focus == x.TopLevelOf(w); });
  };

  // What the window manager holds of the fan once it has taken it in (one
  // that knows no sticky state keeps a window on all desktops by its desktop alone).
  const bool knows_sticky = x.Supports("_NET_WM_STATE_STICKY");
  for (xcb_window_t w : fan_windows) {
    EXPECT_TRUE(WaitUntil([&] {
      const std::vector<std::string> state = x.NetWmState(w);
      return Has(state, "_NET_WM_STATE_ABOVE") && (Has(state, "_NET_WM_STATE_STICKY") || !knows_sticky) &&
             Has(state, "_NET_WM_STATE_SKIP_TASKBAR") && Has(state, "_NET_WM_STATE_SKIP_PAGER");
    }, 5s)) << "window " << w << " is not above, sticky and out of taskbar and pager";
    EXPECT_EQ(x.Desktop(w), std::optional<std::uint32_t>(0xFFFFFFFFu)) << "window " << w;
    // A window list shows the fan's own picture for it.
    EXPECT_EQ(x.Icon(w), (Display::IconSummary{32, 32, true})) << "window " << w;
    // An ordinary window to the window manager, which keeps it in its layer
    // and shows it whichever program is active; no compositor shadows it.
    EXPECT_EQ(x.AtomNames(w, "_NET_WM_WINDOW_TYPE"), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"});
    EXPECT_EQ(x.TransientFor(w), 0u) << "window " << w << " belongs to another";
    EXPECT_EQ(x.Values(w, "_COMPTON_SHADOW"), std::vector<std::uint32_t>{0}) << "window " << w;
    // Placed by the program: USPosition and PPosition, at the window's place.
    const std::vector<std::uint32_t> hints = x.Values(w, "WM_NORMAL_HINTS");
    ASSERT_GE(hints.size(), 3u) << "window " << w;
    EXPECT_EQ(hints[0] & 5u, 5u) << "window " << w;
    EXPECT_EQ(x.PlaceOf(x.TopLevelOf(w)), x.PlaceOf(w)) << "a frame with a border or a title around window " << w;
  }
  std::this_thread::sleep_for(300ms);  // time for a window manager to hand the focus out
  EXPECT_FALSE(fan_has_focus()) << "the fan took the focus at its start";

  // An ordinary window over the fan, activated by a click on it and by a taskbar's request.
  const Place head = x.PlaceOf(fan.head);
  const xcb_window_t other = x.OpenWindow(Place{head.x - 100, head.y - 80, 260, 220}, 0x808080);
  ASSERT_TRUE(WaitUntil([&] { return x.Managed(other) && x.Mapped(other); }, 10s))
      << "the window manager never took the other window in";
  const Place covered = x.PlaceOf(other);
  ASSERT_TRUE(covered.x < head.x && covered.y < head.y && covered.x + covered.width > head.x + kFanWidth &&
              covered.y + covered.height > head.y + kFanHeight)
      << "the other window does not cover the fan";
  auto fan_above = [&] {
    const std::ptrdiff_t under = StackIndex(x, other);
    return StackIndex(x, fan.head) > under && StackIndex(x, fan.base) > under;
  };
  const std::string click_x = std::to_string(covered.x + 15), click_y = std::to_string(covered.y + covered.height - 15);
  const std::vector<std::vector<std::string>> activations{
      {"mousemove", click_x, click_y, "click", "1"},
      {"windowactivate", std::to_string(other)}};
  for (const std::vector<std::string>& activate : activations) {
    SCOPED_TRACE(activate[0]);
    s.Xdotool(activate);
    EXPECT_TRUE(WaitUntil([&] { return x.InputFocus() == other; }, 5s)) << "the other window was not activated";
    EXPECT_TRUE(WaitUntil(fan_above, 5s)) << "the fan went behind the activated window";
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(fan_above()) << "the fan went behind the activated window";
    EXPECT_FALSE(fan_has_focus());
    // Out of the way for the next activation: it starts from a window below the fan.
    s.Xdotool({"mousemove", std::to_string(head.x + 200), std::to_string(head.y + 250)});
  }

  // Another workspace: the other window goes, the fan stays.
  s.Xdotool({"set_desktop", "1"});
  EXPECT_TRUE(WaitUntil([&] { return x.CurrentDesktop() == 1 && !x.Mapped(other); }, 5s))
      << "the workspace did not change";
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(x.Mapped(fan.head)) << "the head is gone on workspace 2";
  EXPECT_TRUE(x.Mapped(fan.base)) << "the base is gone on workspace 2";
  s.Xdotool({"set_desktop", "0"});
  EXPECT_TRUE(WaitUntil([&] { return x.CurrentDesktop() == 0 && x.Mapped(other); }, 5s));
  EXPECT_TRUE(x.Mapped(fan.head) && x.Mapped(fan.base));
  EXPECT_TRUE(fan_above()) << "back on the first workspace, the fan is behind";
}

INSTANTIATE_TEST_SUITE_P(X11, AtHomeOnTheDesktop,
                         testing::Values(WindowManager::kOpenbox, WindowManager::kIcewm,
                                         WindowManager::kFluxbox, WindowManager::kXfwm4),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// ---------------------------------------------------------------------------

// Runs the current test again in a mount and network namespace of its own,
// on a fresh /tmp: Weston's Xwayland takes the first free display number and
// must meet no other X server. The run's output, and why it could not run.
struct PrivateRun {
  bool ran = false;
  int status = -1;
  std::string output;
};
PrivateRun RerunWithPrivateTmp() {
  PrivateRun run;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
  char pattern[] = "/tmp/brizel-private-XXXXXX";
  const int out = mkstemp(pattern);
  if (out < 0) return run;
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out, 1);
    dup2(out, 2);
    setenv("BRIZEL_PRIVATE_TMP", "1", 1);
    execlp("unshare", "unshare", "-m", "-n", "sh", "-c",
           "mount -t tmpfs tmpfs /tmp && mkdir -m 1777 /tmp/.X11-unix && exec \"$0\" \"--gtest_filter=$1\"",
           self, filter.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out);
  int raw = 0;
  if (pid > 0 && waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) {
    run.status = WEXITSTATUS(raw);
    run.ran = true;
  }
  run.output = ReadFile(pattern);
  unlink(pattern);
  // unshare and mount refused (no privilege): the test could not run there.
  if (run.output.find("[ RUN      ]") == std::string::npos) run.ran = false;
  return run;
}

// The fan where a person sees it: `shot` is the screen from (x0, y0) on, of
// `width` pixels a row. Counts the pixels of either window's box that differ
// from the fan drawn over `beneath` (the head's frame 12 in colour 0 inside
// its outline, else the base's picture inside its outline, else what lies
// beneath), each channel within `tolerance`; `gaps` counts the pixels of
// what lies beneath seen inside the head's guard.
int WrongFanPixels(Display& x, const Fan& fan, const std::vector<std::uint32_t>& shot, int x0, int y0,
                   int width, std::uint32_t beneath, int tolerance, int* gaps, int* inside_wrong) {
  const Place head = x.PlaceOf(fan.head), base = x.PlaceOf(fan.base);
  const std::vector<bool> head_in = PixelsOf(OutlineOf(x, fan.head), kFanWidth, kFanHeight);
  const std::vector<bool> base_in = PixelsOf(OutlineOf(x, fan.base), kFanWidth, kFanHeight);
  const art::Image& sheet = art::DecodedPicture(art::HeadSheet(0));
  const art::Image& stand = art::DecodedPicture(art::PictureId::kBase0);
  auto near = [&](std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance)
        return false;
    }
    return true;
  };
  int wrong = 0;
  *gaps = *inside_wrong = 0;
  const int height = static_cast<int>(shot.size()) / width;
  for (const Place& box : {head, base}) {
    for (int py = box.y; py < box.y + box.height; ++py) {
      for (int px = box.x; px < box.x + box.width; ++px) {
        if (&box == &base && px >= head.x && px < head.x + head.width && py >= head.y &&
            py < head.y + head.height)
          continue;  // counted with the head's box
        const int sx = px - x0, sy = py - y0;
        if (sx < 0 || sy < 0 || sx >= width || sy >= height) {
          ++wrong;
          continue;
        }
        const std::uint32_t seen = shot[static_cast<std::size_t>(sy) * width + sx];
        const int hx = px - head.x, hy = py - head.y, bx = px - base.x, by = py - base.y;
        const bool in_head = hx >= 0 && hy >= 0 && hx < kFanWidth && hy < kFanHeight &&
                             head_in[static_cast<std::size_t>(hy) * kFanWidth + hx];
        const bool in_base = bx >= 0 && by >= 0 && bx < kFanWidth && by < kFanHeight &&
                             base_in[static_cast<std::size_t>(by) * kFanWidth + bx];
        std::uint32_t want = beneath;
        if (in_head) want = sheet.At(4 * 35 + hx, hy) & 0xffffffu;
        else if (in_base) want = stand.At(bx, by) & 0xffffffu;
        if (!near(seen, want)) {
          ++wrong;
          if (in_head || in_base) ++*inside_wrong;
        } else if (!in_head && !in_base && hx >= 1 && hx <= 33 && hy >= 1 && hy <= 33) {
          ++*gaps;
        }
      }
    }
  }
  return wrong;
}

// The screen as it was, beside the test, for whoever looks into a failure.
void KeepScreen(const std::vector<std::uint32_t>& shot, int width, const std::string& name) {
  if (shot.empty()) return;
  const std::string path = "brizel-" + name + ".ppm";
  std::ofstream ppm(path, std::ios::binary);
  ppm << "P6\n" << width << " " << shot.size() / width << "\n255\n";
  for (std::uint32_t p : shot) ppm << char(p >> 16) << char(p >> 8) << char(p);
  std::cout << "the screen around the fan: " << path << "\n";
}

class EveryDesktop : public testing::TestWithParam<WindowManager> {};

TEST_P(EveryDesktop, TheWholeFanAboveAnActiveProgramOnEveryWorkspaceWhereSavedSeeThroughAndDragged) {
  const WindowManager manager = GetParam();
  if (manager == WindowManager::kWeston && !std::getenv("BRIZEL_PRIVATE_TMP")) {
    const PrivateRun run = RerunWithPrivateTmp();
    if (!run.ran) GTEST_SKIP() << "no mount and network namespace of its own here (unshare): " << run.output;
    const std::size_t skipped = run.output.find("Skipped");
    if (run.status == 0 && skipped != std::string::npos) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    return;
  }
  Desktop desktop(manager, "1280x800x24");
  if (!desktop.ok() && MayFailToStart(manager)) GTEST_SKIP() << desktop.server().failure();
  ASSERT_TRUE(desktop.ok()) << desktop.server().failure();
  Display& x = desktop.x();
  XServer& s = desktop.server();
  // KWin starts with one workspace.
  const bool workspaces = x.Supports("_NET_CURRENT_DESKTOP");
  if (workspaces && x.NumberOfDesktops() < 2) {
    s.Xdotool({"set_num_desktops", "2"});
    WaitUntil([&] { return x.NumberOfDesktops() >= 2; }, 10s);
  }

  // Saved at 300, 200 (pixels): the head stands there, on the base 1 pixel right of it.
  BrizelRun run(s.display(), {}, kFirstRunSettings + "[Location]\nLeft=4500\nTop=3000\n");
  const std::optional<Fan> found = WaitForFan(x, run.pid());
  ASSERT_TRUE(found) << "the fan never showed; stderr: " << run.Errors();
  const Fan fan = *found;
  auto placed = [&] {
    return x.PlaceOf(fan.head) == Place{300, 200, kFanWidth, kFanHeight} &&
           x.PlaceOf(fan.base) == Place{301, 200, kFanWidth, kFanHeight};
  };
  // The fan as a person sees it, over what lies beneath it.
  // A piece of the screen round the head where it stands now.
  Place at;
  int x0 = 0, y0 = 0;
  const int width = 160, height = 90;
  auto crop = [&] {
    at = x.PlaceOf(fan.head);
    x0 = std::max(0, at.x - 60);
    y0 = std::max(0, at.y - 20);
  };
  auto look = [&](int* gaps, int* inside_wrong) {
    crop();
    const std::vector<std::uint32_t> shot = s.Import(x0, y0, width, height);
    if (shot.empty()) return -1;
    // What lies beneath, well away from the fan: the desktop or the other program.
    const std::uint32_t beneath = shot[static_cast<std::size_t>(at.y - y0 + 24) * width + 3];
    return WrongFanPixels(x, fan, shot, x0, y0, width, beneath, 2, gaps, inside_wrong);
  };
  auto see_fan = [&](int* wrong, int* gaps, int* inside_wrong) {
    WaitUntil([&] { return (*wrong = look(gaps, inside_wrong)) == 0; }, 10s);
    if (*wrong != 0) KeepScreen(s.Import(x0, y0, width, height), width, NameOf(manager));
  };
  if (manager == WindowManager::kWeston) {
    // Weston keeps no X window above another program's: the fan is looked at
    // over the desktop, where the soft shadow Weston lays under each window's
    // box shows, lighter, through the guard's gaps.
    EXPECT_TRUE(WaitUntil(placed, 5s)) << "not where it was saved: the head at " << x.PlaceOf(fan.head).x
                                       << "," << x.PlaceOf(fan.head).y;
    int gaps = 0, inside_wrong = 0, outside_wrong = 0;
    WaitUntil([&] {
      crop();
      const std::vector<std::uint32_t> shot = s.Import(x0, y0, width, height);
      if (shot.empty()) return false;
      const std::uint32_t beneath = shot[static_cast<std::size_t>(at.y - y0 + 24) * width + 3];
      int exact_gaps = 0, shadowed_inside = 0;
      WrongFanPixels(x, fan, shot, x0, y0, width, beneath, 2, &exact_gaps, &inside_wrong);
      outside_wrong = WrongFanPixels(x, fan, shot, x0, y0, width, beneath, 64, &gaps, &shadowed_inside);
      return inside_wrong == 0 && outside_wrong == 0;
    }, 10s);
    if (inside_wrong != 0 || outside_wrong != 0) KeepScreen(s.Import(x0, y0, width, height), width, NameOf(manager));
    EXPECT_EQ(inside_wrong, 0) << "pixels inside the outlines differ from the fan's: not drawn whole";
    EXPECT_EQ(outside_wrong, 0) << "the box round the outlines is not see-through";
    EXPECT_GT(gaps, 50) << "little shows through the guard";
    GTEST_SKIP() << "Weston 10 keeps no X window above another program's, has no workspaces for "
                    "them, and xdotool's pointer does not reach its clients: staying on top, "
                    "workspaces and dragging are not checked";
  }
  EXPECT_TRUE(WaitUntil(placed, 5s)) << "not where it was saved: the base at " << x.PlaceOf(fan.base).x << ","
                                     << x.PlaceOf(fan.base).y << ", the head at " << x.PlaceOf(fan.head).x << ","
                                     << x.PlaceOf(fan.head).y;

  // Another program, started over the fan, is active.
  const pid_t xterm = s.Start({"xterm", "-geometry", "64x24+180+120", "-bg", "#a05030", "-fg", "#a05030",
                               "+sb", "-title", "other"});
  xcb_window_t other = 0;
  ASSERT_TRUE(WaitUntil([&] {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(xterm))) {
      if (x.Mapped(w)) other = w;
    }
    return other != 0;
  }, 20s)) << "xterm did not show";
  auto other_active = [&] {
    const xcb_window_t focus = x.InputFocus();
    return focus == other || x.TopLevelOf(focus) == x.TopLevelOf(other);
  };
  if (!WaitUntil(other_active, 3s)) s.Xdotool({"windowactivate", std::to_string(other)});
  EXPECT_TRUE(WaitUntil(other_active, 10s)) << "xterm never became the active program";
  std::this_thread::sleep_for(1s);  // the window manager hides what it hides, a compositor draws
  const std::vector<xcb_window_t> fan_windows{fan.head, fan.base};
  for (xcb_window_t w : fan_windows) {
    EXPECT_TRUE(x.Mapped(w)) << "window " << w << " was hidden when the other program became active";
    const xcb_window_t focus = x.InputFocus();
    EXPECT_TRUE(focus != w && focus != x.TopLevelOf(w)) << "the fan has the focus";
  }

  // On the screen: the whole fan, above the active program, which shows
  // through the guard's gaps as it is, with no shadow on it or on the base.
  int wrong = 0, gaps = 0, inside_wrong = 0;
  see_fan(&wrong, &gaps, &inside_wrong);
  EXPECT_EQ(wrong, 0) << inside_wrong << " of them inside the outlines: the fan is not drawn whole and "
                      << "above, or a shadow lies on it or on what shows through";
  EXPECT_GT(gaps, 50) << "little shows through the guard";

  // Every workspace: the fan stays.
  if (workspaces) {
    s.Xdotool({"set_desktop", "1"});
    EXPECT_TRUE(WaitUntil([&] { return x.CurrentDesktop() == 1; }, 5s)) << "the workspace did not change";
    std::this_thread::sleep_for(500ms);
    WaitUntil([&] { return look(&gaps, &inside_wrong) >= 0 && inside_wrong == 0; }, 5s);
    EXPECT_EQ(inside_wrong, 0) << "the fan is not whole on the second workspace";
    for (xcb_window_t w : fan_windows) EXPECT_TRUE(x.Mapped(w)) << "window " << w << " is gone on workspace 2";
    s.Xdotool({"set_desktop", "0"});
    WaitUntil([&] { return x.CurrentDesktop() == 0; }, 5s);
  } else {
    std::cout << NameOf(manager) << " has no workspaces for X windows: that check is left out\n";
  }

  // Dragged by its base, the head following.
  const Place start = x.PlaceOf(fan.base);
  const int grab_x = start.x + 16, grab_y = start.y + 43;
  s.Xdotool({"mousemove", std::to_string(grab_x), std::to_string(grab_y)});
  s.Xdotool({"mousedown", "1"});
  std::this_thread::sleep_for(150ms);
  for (int i = 1; i <= 4; ++i) {
    s.Xdotool({"mousemove", std::to_string(grab_x + 15 * i), std::to_string(grab_y + 10 * i)});
    std::this_thread::sleep_for(50ms);
  }
  s.Xdotool({"mouseup", "1"});
  EXPECT_TRUE(WaitUntil([&] {
    const Place b = x.PlaceOf(fan.base), h = x.PlaceOf(fan.head);
    return b.x == start.x + 60 && b.y == start.y + 40 && h.x == b.x - 1 && h.y == b.y;
  }, 5s)) << "the base at " << x.PlaceOf(fan.base).x << "," << x.PlaceOf(fan.base).y;
}

INSTANTIATE_TEST_SUITE_P(X11, EveryDesktop,
                         testing::Values(WindowManager::kOpenbox, WindowManager::kIcewm,
                                         WindowManager::kFluxbox, WindowManager::kXfwm4,
                                         WindowManager::kMutter, WindowManager::kKwin,
                                         WindowManager::kOpenboxPicom, WindowManager::kWeston),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// ---------------------------------------------------------------------------

struct DragCase {
  const char* name;
  WindowManager manager;
  // A pretend window manager that says it moves windows on request and does not.
  bool ignores_moves;
  // The program is busy when the button goes down and hears of the press
  // only after the mouse has moved on.
  bool busy_at_the_press;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragTheBase : public testing::TestWithParam<DragCase> {};

TEST_P(DragTheBase, TheHeadFollowsEveryStepAndEndsOnItsSeat) {
  RunningFan f;
  const WindowManager manager = GetParam().manager;
  ASSERT_NO_FATAL_FAILURE(f.Start(manager, {}, std::nullopt, "", GetParam().ignores_moves));
  Display& x = f.x();
  const Fan* fan = &f.fan();
  const Place start = x.PlaceOf(fan->base);
  // A point on the base's foot.
  const int grab_x = start.x + 16, grab_y = start.y + 43;
  auto seated = [&] {
    const Place b = x.PlaceOf(fan->base), h = x.PlaceOf(fan->head);
    return h.x == b.x - 1 && h.y == b.y;
  };

  XServer& s = f.server();
  s.Xdotool({"mousemove", std::to_string(grab_x), std::to_string(grab_y)});
  // The drag counts from the press, however late the program hears of it.
  const bool busy = GetParam().busy_at_the_press;
  if (busy) kill(static_cast<pid_t>(f.run().pid()), SIGSTOP);
  s.Xdotool({"mousedown", "1"});
  // A pause at the press, as a hand makes: long enough for a window manager
  // to take a move over, which it must not.
  if (GetParam().ignores_moves) std::this_thread::sleep_for(400ms);
  if (manager != WindowManager::kNone) std::this_thread::sleep_for(150ms);
  const int steps = 6, dx = -12, dy = -9;
  for (int i = 1; i <= steps; ++i) {
    s.Xdotool({"mousemove", std::to_string(grab_x + i * dx), std::to_string(grab_y + i * dy)});
    if (busy && i == 1) kill(static_cast<pid_t>(f.run().pid()), SIGCONT);
    // The base follows the mouse, and the head the base, before the button is released.
    const int want_x = start.x + i * dx, want_y = start.y + i * dy;
    EXPECT_TRUE(WaitUntil([&] {
      const Place b = x.PlaceOf(fan->base);
      return b.x == want_x && b.y == want_y && seated();
    }, 5s)) << "step " << i << ": base at " << x.PlaceOf(fan->base).x << "," << x.PlaceOf(fan->base).y;
  }
  s.Xdotool({"mouseup", "1"});
  std::this_thread::sleep_for(100ms);  // the release reaches the program
  EXPECT_EQ(x.PlaceOf(fan->base).x, start.x + steps * dx);
  EXPECT_EQ(x.PlaceOf(fan->base).y, start.y + steps * dy);
  EXPECT_TRUE(seated());

  // Moving the mouse after the release leaves the fan where it is.
  s.Xdotool({"mousemove", "100", "100"});
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(x.PlaceOf(fan->base).x, start.x + steps * dx);
}

INSTANTIATE_TEST_SUITE_P(
    X11, DragTheBase,
    testing::Values(DragCase{"NoWindowManager", WindowManager::kNone, false, false},
                    DragCase{"Openbox", WindowManager::kOpenbox, false, false},
                    DragCase{"Icewm", WindowManager::kIcewm, false, false},
                    DragCase{"Fluxbox", WindowManager::kFluxbox, false, false},
                    DragCase{"Xfwm4", WindowManager::kXfwm4, false, false},
                    DragCase{"WindowManagerIgnoresMoves", WindowManager::kNone, true, false},
                    DragCase{"NoWindowManagerBusyAtThePress", WindowManager::kNone, false, true},
                    DragCase{"OpenboxBusyAtThePress", WindowManager::kOpenbox, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

// Counts the changes of a window's outline from the moment it is made.
class ShapeChanges {
 public:
  ShapeChanges(const std::string& display, xcb_window_t window) : x_(display), window_(window) {
    xcb_shape_select_input(x_.connection(), window_, 1);
    std::free(xcb_get_input_focus_reply(x_.connection(), xcb_get_input_focus(x_.connection()), nullptr));
  }
  // Changes so far, waiting until none has come for `quiet`, at most `deadline`.
  int UntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    auto last = std::chrono::steady_clock::now();
    const std::uint8_t notify = xcb_get_extension_data(x_.connection(), &xcb_shape_id)->first_event;
    while (std::chrono::steady_clock::now() < end) {
      bool any = false;
      while (xcb_generic_event_t* e = xcb_poll_for_event(x_.connection())) {
        if ((e->response_type & 0x7f) == notify) {
          ++count_;
          any = true;
        }
        std::free(e);
      }
      if (any) last = std::chrono::steady_clock::now();
      if (std::chrono::steady_clock::now() - last > quiet) break;
      std::this_thread::sleep_for(5ms);
    }
    return count_;
  }

 private:
  Display x_;
  xcb_window_t window_;
  int count_ = 0;
};

TEST(PowerFromTheMenu, TheHeadSpinsAndAfterPowerOffSlowsDownAndStops) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false));
  Display& x = f.x();
  BrizelRun& run = f.run();
  const Fan* fan = &f.fan();
  int cx = 0, cy = 0;
  ASSERT_TRUE(PointInside(x, fan->head, &cx, &cy));
  XServer& s = f.server();
  auto choose_power = [&] {
    s.Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
    ASSERT_NE(WaitForMenu(x, run.pid()), 0u);
    s.Xdotool({"key", "Down", "Down", "Return"});  // "電源", below the speed submenu
  };

  {
    ShapeChanges still(f.server().display(), fan->head);
    EXPECT_EQ(still.UntilQuiet(300ms, 2s), 0) << "the head moves with the power off";
  }
  ShapeChanges on(f.server().display(), fan->head);
  choose_power();
  EXPECT_TRUE(WaitUntil([&] { return on.UntilQuiet(0ms, 50ms) > 5; }, 5s))
      << "the outline does not change with the power on";

  // Every outline the head wears is one of the 27 frames' outlines.
  std::vector<std::vector<bool>> frames;
  for (const auto& outline : shape::kHeadOutlines) {
    frames.push_back(PixelsOf(ToRects(outline), kFanWidth, kFanHeight));
  }
  for (int sample = 0; sample < 5; ++sample) {
    const std::vector<bool> now = PixelsOf(x.ShapeRects(fan->head), kFanWidth, kFanHeight);
    EXPECT_NE(std::find(frames.begin(), frames.end(), now), frames.end()) << "sample " << sample;
    std::this_thread::sleep_for(30ms);
  }

  // Power off at speed 2: the spin-down cuts the head at each of its 21 ticks, then it stands still.
  ShapeChanges off(f.server().display(), fan->head);
  choose_power();
  const int after_off = off.UntilQuiet(1500ms, 15s);
  EXPECT_GE(after_off, 21) << "fewer outline changes than spin-down ticks";
  ShapeChanges stopped(f.server().display(), fan->head);
  EXPECT_EQ(stopped.UntilQuiet(500ms, 2s), 0) << "the head still moves after the spin-down";

  // Stopped, the head paints again what another window uncovers: the server
  // tells it once more what it uncovers, which it did not while the head spun.
  const Place head = x.PlaceOf(fan->head);
  auto shot = [&] { return x.Screenshot(head.x, head.y, kFanWidth, kFanHeight); };
  const std::vector<std::uint32_t> before = shot();
  const xcb_window_t cover = x.Cover(head, 0xffffff);
  EXPECT_TRUE(WaitUntil([&] { return shot() != before; }, 2s)) << "the cover does not show";
  x.Uncover(cover);
  EXPECT_TRUE(WaitUntil([&] { return shot() == before; }, 5s))
      << "the stopped head does not paint what was uncovered";
}


// The pace a person sees: the head's outline changes counted at the X server
// over a window of time. The top speed asks for 1 ms and gets the timers'
// 10 ms floor: one sweep of the 96 positions a second.
struct PaceCase {
  const char* name;
  int speed;
  double least, most;  // outline changes a second
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class SpinPace : public testing::TestWithParam<PaceCase> {};

std::string SpinningSettings(int speed) {
  return "[FAN]\nSPEED=" + std::to_string(speed) +
         "\nPOWER=0\nREMOCON=NO\nCOLOR=0\n[KUBI]\nSWITCH=0\nSTART=1\nEND=96\nHEI=2\n";
}

TEST_P(SpinPace, TheHeadChangesItsOutlineAtTheSpeedsPace) {
  const PaceCase& c = GetParam();
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false, {}, std::nullopt, SpinningSettings(c.speed)));
  std::this_thread::sleep_for(700ms);  // past the start-up's single 500 ms spin-down tick
  ShapeChanges changes(f.server().display(), f.fan().head);
  const auto start = std::chrono::steady_clock::now();
  const int count = changes.UntilQuiet(3s, 3s);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rate = count / seconds;
  RecordProperty("outline_changes_per_second", std::to_string(rate));
  EXPECT_GE(rate, c.least) << count << " outline changes in " << seconds << " s";
  EXPECT_LE(rate, c.most) << count << " outline changes in " << seconds << " s";
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpinPace,
                         testing::Values(PaceCase{"Strongest", 0, 92, 104},
                                         PaceCase{"Strong", 1, 45, 52}),
                         [](const testing::TestParamInfo<PaceCase>& info) {
                           return std::string(info.param.name);
                         });

// Power off from the top speed: the spin-down cuts the head at each of its
// 57 ticks, then it stands still. The spin timer may tick a few times more
// between the counting's start and the menu's choice reaching the program.
TEST(PowerFromTheMenu, OffFromTheTopSpeedTheSpinDownEndsAfter57Ticks) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false, {}, std::nullopt, SpinningSettings(0)));
  std::this_thread::sleep_for(700ms);
  Display& x = f.x();
  int cx = 0, cy = 0;
  ASSERT_TRUE(PointInside(x, f.fan().head, &cx, &cy));
  XServer& s = f.server();
  s.Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
  ASSERT_NE(WaitForMenu(x, f.run().pid()), 0u);
  s.Xdotool({"key", "Down", "Down"});  // to "電源", below the speed submenu
  ShapeChanges off(s.display(), f.fan().head);
  const auto start = std::chrono::steady_clock::now();
  s.Xdotool({"key", "Return"});
  const double chosen_after_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const int count = off.UntilQuiet(1500ms, 15s);
  const int spin_ticks_at_most = static_cast<int>(chosen_after_ms / 10) + 3;
  EXPECT_GE(count, 57) << "fewer outline changes than spin-down ticks";
  EXPECT_LE(count, 57 + spin_ticks_at_most) << "choosing took " << chosen_after_ms << " ms";
  ShapeChanges stopped(s.display(), f.fan().head);
  EXPECT_EQ(stopped.UntilQuiet(500ms, 2s), 0) << "the head still moves after the spin-down";
}

// ---------------------------------------------------------------------------

// The rectangles of a slot of the program's outline table, every edge
// multiplied by `k`.
std::vector<Rect> SlotRectsTimes(int slot, int k) {
  static const app::FanState* table = [] {
    auto* fan = new app::FanState;
    shape::Load_RGNData(*fan);
    return fan;
  }();
  const app::RGN_DATA& data = table->RGN[slot];
  std::vector<Rect> rects;
  for (int i = 0; i < data.nCount; ++i) {
    const std::int32_t* r = data.rect(i);
    rects.push_back(Rect{r[0] * k, r[1] * k, r[2] * k, r[3] * k});
  }
  return rects;
}

// The pixels of a slot of the program's outline table, in a window of w x h.
std::vector<bool> SlotPixels(int slot, int w, int h) { return PixelsOf(SlotRectsTimes(slot, 1), w, h); }

TEST(HeightFromTheMenu, TheHeadRidesThePoleAndTheBaseShowsAsMuchOfIt) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false));
  Display& x = f.x();
  XServer& s = f.server();
  const Fan* fan = &f.fan();
  const Place base = x.PlaceOf(fan->base);
  struct Height {
    int downs;  // below "高", the submenu's first item
    int lift;   // pixels the head stands above the base
    int slot;
  };
  for (const Height h : {Height{0, 10, 31}, Height{1, 5, 30}, Height{2, 0, 29}}) {
    SCOPED_TRACE(h.slot);
    int cx = 0, cy = 0;
    ASSERT_TRUE(PointInside(x, fan->head, &cx, &cy));
    s.Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
    ASSERT_NE(WaitForMenu(x, f.run().pid()), 0u);
    // "風量", "電源", "首振り", "高さ"; into its submenu, then down to the height.
    std::vector<std::string> keys = {"key", "Down", "Down", "Down", "Down", "Right"};
    for (int i = 0; i < h.downs; ++i) keys.push_back("Down");
    keys.push_back("Return");
    s.Xdotool(keys);
    EXPECT_TRUE(WaitUntil([&] {
      return x.PlaceOf(fan->head).y == base.y - h.lift &&
             PixelsOf(x.ShapeRects(fan->base), kFanWidth, kFanHeight) ==
                 SlotPixels(h.slot, kFanWidth, kFanHeight);
    })) << "head at " << x.PlaceOf(fan->head).y << ", base at " << base.y;
    EXPECT_EQ(x.PlaceOf(fan->head).x, base.x - 1);
    EXPECT_EQ(x.PlaceOf(fan->base), base);  // the base stays where it is
  }
}

struct RemotePlaceCase {
  const char* name;
  const char* saved;  // the [LocationR] section, or empty
  Place place;
};

// Test names show the case's name, not its bytes.
void PrintTo(const RemotePlaceCase& c, std::ostream* os) { *os << c.name; }

class RemoteWindow : public testing::TestWithParam<RemotePlaceCase> {};

TEST_P(RemoteWindow, StandsWhereTheRulesSayAndItsPowerButtonStartsTheFan) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false, {}, std::nullopt,
                                  std::string("[FAN]\nSPEED=1\nPOWER=4\nREMOCON=YES\nCOLOR=0\n"
                                              "[KUBI]\nSWITCH=0\nSTART=1\nEND=96\nHEI=2\n") +
                                      GetParam().saved));
  Display& x = f.x();
  XServer& s = f.server();
  const xcb_window_t remote = WaitForRemote(x, f.run().pid());
  ASSERT_NE(remote, 0u) << "no remote";
  const Place at = x.PlaceOf(remote);
  EXPECT_EQ(at, GetParam().place);
  auto wears = [&](int slot) {
    return PixelsOf(x.ShapeRects(remote), 20, 45) == SlotPixels(slot, 20, 45);
  };
  EXPECT_TRUE(wears(app::kSlotRemote));

  // The power button (10 x 5 pixels at 6, 15): held, the remote wears its
  // signal; released, its body again; and the head spins.
  ShapeChanges head(s.display(), f.fan().head);
  const std::string bx = std::to_string(at.x + 10), by = std::to_string(at.y + 17);
  s.Xdotool({"mousemove", bx, by, "mousedown", "1"});
  EXPECT_TRUE(WaitUntil([&] { return wears(app::kSlotRemoteSignal); }, 5s))
      << "no signal while the button is held";
  s.Xdotool({"mouseup", "1"});
  EXPECT_TRUE(WaitUntil([&] { return wears(app::kSlotRemote); }, 5s));
  EXPECT_TRUE(WaitUntil([&] { return head.UntilQuiet(0ms, 50ms) > 5; }, 5s))
      << "the head does not spin after the power button";
}

INSTANTIATE_TEST_SUITE_P(
    X11, RemoteWindow,
    testing::Values(RemotePlaceCase{"Saved", "[LocationR]\nLeft=3000\nTop=3000\n", {200, 200, 20, 45}},
                    // Never placed: beside the head's initial place, -2505 + 450
                    // twips clamped to 0, and its Top of 7785 twips.
                    RemotePlaceCase{"NeverPlaced", "[LocationR]\nLeft=-120\nTop=10350\n",
                                    {0, 519, 20, 45}},
                    // Kept on the screen at its initial 300 x 900 twips
                    // (20 x 60 pixels), against the edges.
                    RemotePlaceCase{"FarOffTheBottomRight", "[LocationR]\nLeft=99999\nTop=99999\n",
                                    {1004, 708, 20, 45}},
                    RemotePlaceCase{"FarOffTheTopLeft", "[LocationR]\nLeft=-99999\nTop=-99999\n",
                                    {0, 0, 20, 45}},
                    // Within 900 twips of the bottom: 900 twips above it.
                    RemotePlaceCase{"NearTheBottom", "[LocationR]\nLeft=3000\nTop=10845\n",
                                    {200, 708, 20, 45}}),
    [](const auto& info) { return std::string(info.param.name); });

// On a screen narrower than the remote (16 pixels), the left clamp comes
// first: the remote stands with its right edge at the screen's.
TEST(Remote, OnAScreenNarrowerThanItItsRightEdgeIsTheScreens) {
  XServer server(false, "16x600x24");
  ASSERT_TRUE(server.ok()) << "no X server for the test";
  Display x(server.display());
  ASSERT_TRUE(x.ok());
  BrizelRun run(server.display(), {},
                "[FAN]\nSPEED=1\nPOWER=4\nREMOCON=YES\nCOLOR=0\n"
                "[KUBI]\nSWITCH=0\nSTART=1\nEND=96\nHEI=2\n[LocationR]\nLeft=3000\nTop=3000\n");
  const xcb_window_t remote = WaitForRemote(x, run.pid());
  ASSERT_NE(remote, 0u) << "no remote; stderr: " << run.Errors();
  EXPECT_EQ(x.PlaceOf(remote), (Place{16 - 20, 200, 20, 45}));
}

// ---------------------------------------------------------------------------

// Drags the base by (dx, dy) pixels with the left button, in four steps, as
// without a window manager; true when the base and the head got there.
bool DragBase(RunningFan& f, int dx, int dy) {
  Display& x = f.x();
  XServer& s = f.server();
  const Place start = x.PlaceOf(f.fan().base);
  const Place head = x.PlaceOf(f.fan().head);
  const int grab_x = start.x + 16, grab_y = start.y + 43;  // on the foot
  s.Xdotool({"mousemove", std::to_string(grab_x), std::to_string(grab_y), "mousedown", "1"});
  for (int i = 1; i <= 4; ++i) {
    s.Xdotool({"mousemove", std::to_string(grab_x + i * dx / 4), std::to_string(grab_y + i * dy / 4)});
  }
  const bool moved = WaitUntil([&] {
    const Place b = x.PlaceOf(f.fan().base), h = x.PlaceOf(f.fan().head);
    return b.x == start.x + dx && b.y == start.y + dy && h.x == head.x + dx && h.y == head.y + dy;
  }, 5s);
  s.Xdotool({"mouseup", "1"});
  std::this_thread::sleep_for(100ms);  // the release reaches the program
  return moved;
}

// Chooses colour `index` from the main menu's "選べる４色" and waits for the
// menu to close; true when it did.
bool ChooseColour(RunningFan& f, int index) {
  xcb_window_t menu = 0;
  OpenMenu(f, &menu);
  if (!menu) return false;
  // The seventh item; into its submenu, then down to the colour.
  std::vector<std::string> keys = {"key"};
  for (int i = 0; i < 7; ++i) keys.push_back("Down");
  keys.push_back("Right");
  for (int i = 0; i < index; ++i) keys.push_back("Down");
  keys.push_back("Return");
  f.server().Xdotool(keys);
  const bool closed = WaitUntil([&] {
    for (xcb_window_t w : f.x().WindowsOf(static_cast<std::uint32_t>(f.run().pid()))) {
      if (f.x().Mapped(w) && f.x().OverrideRedirect(w)) return false;
    }
    return true;
  });
  std::this_thread::sleep_for(200ms);  // the command runs once the menu has gone
  return closed;
}

// "終了" from the main menu; the program's exit status.
std::optional<int> ExitFromTheMenu(RunningFan& f) {
  xcb_window_t menu = 0;
  OpenMenu(f, &menu);
  if (!menu) return std::nullopt;
  f.server().Xdotool({"key", "Up", "Return"});  // the last item
  return f.run().WaitForExit();
}

// The file as the exit writes it after a first run at the low pole, with
// the head at (x, y) pixels.
std::string SavedFirstRun(int colour, int x, int y) {
  return "[FAN]\nSPEED=2\nPOWER=4\nREMOCON=NO\nCOLOR=" + std::to_string(colour) +
         "\n[KUBI]\nSWITCH=1\nSTART=1\nEND=6\nHEI=2\n"
         "[LocationR]\nLeft=-120\nTop=10350\n"
         "[Location]\nLeft=" + std::to_string(x * 15) + "\nTop=" + std::to_string(y * 15) + "\n";
}

// A window manager's close on the remote puts it away as switching it off
// does: the fan runs on, and the exit stores the remote as off, at the place
// where it was closed.
TEST(Remote, ACloseRequestPutsItAwayAndTheFanRunsOn) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false, {}, std::nullopt,
                                  "[FAN]\nSPEED=1\nPOWER=4\nREMOCON=YES\nCOLOR=0\n"
                                  "[KUBI]\nSWITCH=0\nSTART=1\nEND=96\nHEI=2\n"
                                  "[LocationR]\nLeft=4500\nTop=3000\n"));
  Display& x = f.x();
  const xcb_window_t remote = WaitForRemote(x, f.run().pid());
  ASSERT_NE(remote, 0u) << "no remote";
  x.RequestClose(remote);
  EXPECT_TRUE(WaitUntil([&] {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(f.run().pid()))) {
      const Place p = x.PlaceOf(w);
      if (x.Mapped(w) && p.width == 20 && p.height == 45) return false;
    }
    return true;
  }, 5s)) << "the remote is still on the screen";
  EXPECT_FALSE(f.run().WaitForExit(300ms).has_value()) << "the close ended the fan";
  EXPECT_TRUE(x.Mapped(f.fan().head) && x.Mapped(f.fan().base));
  const std::optional<int> status = ExitFromTheMenu(f);
  ASSERT_TRUE(status.has_value()) << "still running after the exit command";
  const std::string saved = WithoutCarriageReturns(f.run().Settings());
  EXPECT_NE(saved.find("REMOCON=NO\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[LocationR]\nLeft=4500\nTop=3000\n"), std::string::npos) << saved;
}

// A run with the remote off leaves the remote's stored place where the user
// left it, for the run that switches it on again.
TEST(Remote, ARunWithItOffLeavesItsStoredPlace) {
  RunningFan f;
  const std::string remote_place = "[LocationR]\nLeft=4500\nTop=3000\n";
  ASSERT_NO_FATAL_FAILURE(f.Start(false, {}, std::nullopt,
                                  "[FAN]\nSPEED=1\nPOWER=4\nREMOCON=NO\nCOLOR=0\n"
                                  "[KUBI]\nSWITCH=0\nSTART=1\nEND=96\nHEI=2\n" + remote_place));
  ASSERT_TRUE(ExitFromTheMenu(f).has_value()) << "still running after the exit command";
  const std::string saved = WithoutCarriageReturns(f.run().Settings());
  EXPECT_NE(saved.find(remote_place), std::string::npos) << saved;
}

enum class Ending { kSignal, kServerKilled, kCloseRequestOnTheBase, kCloseRequestOnTheHead };

struct EndCase {
  const char* name;
  Ending ending;
  int signal;  // for kSignal
  int status;  // the program's exit status
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class OrderlyEnd : public testing::TestWithParam<EndCase> {};

// However the session ends the program, short of SIGKILL, it saves what the
// exit saves: here a place it was dragged to and a colour chosen.
TEST_P(OrderlyEnd, SavesThePlaceAndColourOfTheMoment) {
  const EndCase& c = GetParam();
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false));
  ASSERT_TRUE(DragBase(f, -60, -45)) << "the drag did not move the fan";
  ASSERT_TRUE(ChooseColour(f, 1)) << "the colour menu did not close";
  const Place head = f.x().PlaceOf(f.fan().head);
  switch (c.ending) {
    case Ending::kSignal: kill(f.run().pid(), c.signal); break;
    case Ending::kServerKilled: f.server().Kill(); break;
    case Ending::kCloseRequestOnTheBase: f.x().RequestClose(f.fan().base); break;
    case Ending::kCloseRequestOnTheHead: f.x().RequestClose(f.fan().head); break;
  }
  const std::optional<int> status = f.run().WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_EQ(*status, c.status) << "stderr: " << f.run().Errors();
  EXPECT_EQ(WithoutCarriageReturns(f.run().Settings()), SavedFirstRun(1, head.x, head.y))
      << "stderr: " << f.run().Errors();
}

INSTANTIATE_TEST_SUITE_P(
    X11, OrderlyEnd,
    testing::Values(EndCase{"Sigterm", Ending::kSignal, SIGTERM, 0},
                    EndCase{"Sighup", Ending::kSignal, SIGHUP, 0},
                    EndCase{"Sigint", Ending::kSignal, SIGINT, 0},
                    // As Qt itself ends a program whose X server has gone.
                    EndCase{"XServerKilled", Ending::kServerKilled, 0, 1},
                    // A window manager's close (Alt+F4, a pager's close) on the base or the head.
                    EndCase{"CloseRequestOnTheBase", Ending::kCloseRequestOnTheBase, 0, 0},
                    EndCase{"CloseRequestOnTheHead", Ending::kCloseRequestOnTheHead, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Only SIGKILL ends it unsaved: the file stays as start-up left it.
TEST(OrderlyEnd, SigkillAloneLeavesTheFileAsItWas) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false));
  const std::string before = f.run().Settings();
  ASSERT_TRUE(DragBase(f, -60, -45));
  kill(f.run().pid(), SIGKILL);
  ASSERT_TRUE(f.run().WaitForExit().has_value());
  EXPECT_EQ(f.run().Settings(), before);
}

// A logout under a session manager: asked to save, the fan saves what its
// exit saves and runs on (the logout may yet be cancelled); told to die, it
// saves again, as things then stand, and ends.
TEST(OrderlyEnd, ALogoutSavesWhenAskedAndAgainWhenTheSessionEnds) {
  SessionManager manager;
  ASSERT_TRUE(manager.ok()) << "no session manager";
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(
      f.Start(false, {}, std::nullopt, "", false, {{"SESSION_MANAGER", manager.address()}}));
  ASSERT_TRUE(manager.WaitForClient(10s)) << "the fan never registered with the session manager";
  ASSERT_TRUE(DragBase(f, -60, -45));
  ASSERT_TRUE(ChooseColour(f, 1));
  Place head = f.x().PlaceOf(f.fan().head);
  ASSERT_TRUE(manager.SaveForLogout(10s)) << "the fan did not answer the save request";
  EXPECT_EQ(WithoutCarriageReturns(f.run().Settings()), SavedFirstRun(1, head.x, head.y));
  EXPECT_FALSE(f.run().WaitForExit(300ms).has_value()) << "the save request ended the fan";

  ASSERT_TRUE(DragBase(f, 30, 15));
  head = f.x().PlaceOf(f.fan().head);
  manager.Die();
  const std::optional<int> status = f.run().WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running after the session manager's die";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(WithoutCarriageReturns(f.run().Settings()), SavedFirstRun(1, head.x, head.y));
}

class RoundTrip : public testing::TestWithParam<int> {};

// Start, exit, start, exit, at each pole height, from a first run's
// centring: the second exit writes the file the first one wrote, and the fan
// comes back where it stood.
TEST_P(RoundTrip, StartAndExitLeaveTheFileAndTheFanAsTheyWere) {
  const std::string hei = std::to_string(GetParam());
  std::string settings = "[FAN]\nSPEED=2\nPOWER=4\nREMOCON=NO\nCOLOR=0\n"
                         "[KUBI]\nSWITCH=1\nSTART=1\nEND=6\nHEI=" + hei + "\n";
  Place head, base;
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    RunningFan f;
    ASSERT_NO_FATAL_FAILURE(f.Start(false, {}, std::nullopt, settings));
    const Place h = f.x().PlaceOf(f.fan().head), b = f.x().PlaceOf(f.fan().base);
    if (run > 1) {
      EXPECT_EQ(h, head);
      EXPECT_EQ(b, base);
    }
    head = h;
    base = b;
    const std::optional<int> status = ExitFromTheMenu(f);
    ASSERT_TRUE(status.has_value()) << "still running after the exit command";
    const std::string saved = f.run().Settings();
    if (run > 1) {
      EXPECT_EQ(saved, settings);
    }
    settings = saved;
  }
  EXPECT_NE(settings.find("Left=" + std::to_string(head.x * 15)), std::string::npos) << settings;
}

INSTANTIATE_TEST_SUITE_P(X11, RoundTrip, testing::Values(0, 1, 2),
                         [](const auto& info) { return "Hei" + std::to_string(info.param); });

struct OffScreenCase {
  const char* name;
  const char* left;
  const char* top;
};

void PrintTo(const OffScreenCase& c, std::ostream* os) { *os << c.name; }

class FarOffTheScreen : public testing::TestWithParam<OffScreenCase> {};

// A place stored far off an edge (a screen that has since shrunk, a second
// monitor gone): head and base both come back wholly on the screen at the
// high pole, and the base can be grabbed and dragged.
TEST_P(FarOffTheScreen, HeadAndBaseComeBackWhollyOnTheScreenAndTheBaseDrags) {
  const OffScreenCase& c = GetParam();
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false, {}, std::nullopt,
                                  std::string("[FAN]\nSPEED=2\nPOWER=4\nREMOCON=NO\nCOLOR=0\n"
                                              "[KUBI]\nSWITCH=1\nSTART=1\nEND=6\nHEI=0\n"
                                              "[Location]\nLeft=") +
                                      c.left + "\nTop=" + c.top + "\n"));
  Display& x = f.x();
  for (xcb_window_t w : {f.fan().head, f.fan().base}) {
    const Place p = x.PlaceOf(w);
    EXPECT_GE(p.x, 0) << "window " << w;
    EXPECT_GE(p.y, 0) << "window " << w;
    EXPECT_LE(p.x + p.width, x.ScreenWidth()) << "window " << w;
    EXPECT_LE(p.y + p.height, x.ScreenHeight()) << "window " << w;
  }
  // Against the edge it was stored beyond.
  const Place base = x.PlaceOf(f.fan().base), head = x.PlaceOf(f.fan().head);
  const int left = std::min(base.x, head.x), top = std::min(base.y, head.y);
  const int right = std::max(base.x + base.width, head.x + head.width);
  const int bottom = std::max(base.y + base.height, head.y + head.height);
  EXPECT_TRUE(left == 0 || top == 0 || right == x.ScreenWidth() || bottom == x.ScreenHeight());
  // Towards the middle of the screen.
  const int dx = base.x < x.ScreenWidth() / 2 ? 40 : -40;
  const int dy = base.y < x.ScreenHeight() / 2 ? 30 : -30;
  EXPECT_TRUE(DragBase(f, dx, dy)) << "the base could not be dragged";
}

INSTANTIATE_TEST_SUITE_P(
    X11, FarOffTheScreen,
    testing::Values(OffScreenCase{"Left", "-99999", "5000"}, OffScreenCase{"Right", "99999", "5000"},
                    OffScreenCase{"Top", "7000", "-99999"}, OffScreenCase{"Bottom", "7000", "99999"},
                    OffScreenCase{"BottomRight", "99999", "99999"}),
    [](const auto& info) { return std::string(info.param.name); });


// ---------------------------------------------------------------------------
// Drawn at a whole-number scale k: every pixel of the fan a k x k square, the
// settings in the same twips as at 1x.

struct ScaleCase {
  const char* name;
  int k;
  const char* resources;  // the desktop's xrdb lines
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;
  int colour;
  // Where a head stored far beyond the bottom-right corner is pulled back to
  // (physical pixels): the logical screen, 1024 / k x 768 / k, less the fan's
  // 35 x 47 logical pixels.
  int clamped_x, clamped_y;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }


std::string StoredSettings(int colour, const std::string& location) {
  return "[FAN]\nSPEED=2\nPOWER=4\nREMOCON=NO\nCOLOR=" + std::to_string(colour) +
         "\n[KUBI]\nSWITCH=1\nSTART=1\nEND=6\nHEI=2\n[Location]\n" + location;
}

// Pixels of the head, where the base does not cover it, that are not frame 12
// of `colour` with each of its pixels a k x k square.
int UnscaledPixels(Display& x, const Fan& fan, int colour, int k) {
  const int w = kFanWidth * k, h = kFanHeight * k;
  const Place head = x.PlaceOf(fan.head), base = x.PlaceOf(fan.base);
  const std::vector<bool> outline = PixelsOf(x.ShapeRects(fan.head), w, h);
  const std::vector<bool> base_outline = PixelsOf(x.ShapeRects(fan.base), w, h);
  const art::Image& sheet = art::DecodedPicture(art::HeadSheet(colour));
  const std::vector<std::uint32_t> shot = x.Screenshot(head.x, head.y, w, h);
  if (sheet.width == 0 || shot.size() != static_cast<std::size_t>(w) * h) return -1;
  int wrong = 0;
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      const int bx = head.x + px - base.x, by = head.y + py - base.y;
      const bool on_base = bx >= 0 && bx < w && by >= 0 && by < h &&
                           base_outline[static_cast<std::size_t>(by) * w + bx];
      if (!outline[static_cast<std::size_t>(py) * w + px] || on_base) continue;
      // Frame 12 is column 4, row 0 of the sheet.
      if (shot[static_cast<std::size_t>(py) * w + px] != (sheet.At(4 * 35 + px / k, py / k) & 0xffffffu)) {
        ++wrong;
      }
    }
  }
  return wrong;
}

// Gives the X server's resource database these lines (none when empty).
std::function<void(XServer&)> Resources(std::string lines) {
  return [lines](XServer& s) {
    if (!lines.empty()) {
      ASSERT_EQ(s.MergeResources(lines), 0) << "xrdb failed";
    }
  };
}

class Scaled : public testing::TestWithParam<ScaleCase> {};

TEST_P(Scaled, KTimesEveryPixelMenuAtTheCursorDraggedTogetherAndSavedInLogicalTwips) {
  const ScaleCase& c = GetParam();
  const int k = c.k, w = kFanWidth * k, h = kFanHeight * k;
  RunningFan f;
  // Stored at 3000, 1500 twips: 200, 100 logical pixels, high enough for
  // the menu, k times its 1x size, to open below the cursor on a screen
  // twice as tall as 768.
  ASSERT_NO_FATAL_FAILURE(f.StartPrepared("2048x1536x24", Resources(c.resources), k, c.args, c.env,
                                        StoredSettings(c.colour, "Left=3000\nTop=1500\n")));
  Display& x = f.x();
  XServer& s = f.server();
  const Fan fan = f.fan();  // found at 34k x 47k

  EXPECT_EQ(PixelsOf(x.ShapeRects(fan.head), w, h), PixelsOf(SlotRectsTimes(12, k), w, h))
      << "the head's outline is not slot 12's rectangles x " << k;
  EXPECT_EQ(PixelsOf(x.ShapeRects(fan.base), w, h), PixelsOf(SlotRectsTimes(29, k), w, h))
      << "the base's outline is not slot 29's rectangles x " << k;
  // The head at the stored place, the base 1 logical pixel to its right.
  EXPECT_EQ(x.PlaceOf(fan.head), (Place{200 * k, 100 * k, w, h}));
  EXPECT_EQ(x.PlaceOf(fan.base), (Place{201 * k, 100 * k, w, h}));
  int wrong = 0;
  WaitUntil([&] { return (wrong = UnscaledPixels(x, fan, c.colour, k)) == 0; }, 5s);
  EXPECT_EQ(wrong, 0) << "the head does not show frame 12 with k x k pixels";

  // The menu opens with its top-right corner at the cursor.
  int cx = 0, cy = 0;
  ASSERT_TRUE(PointInside(x, fan.head, &cx, &cy));
  s.Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
  const xcb_window_t menu = WaitForMenu(x, f.run().pid());
  ASSERT_NE(menu, 0u) << "no menu opened";
  const Place m = x.PlaceOf(menu);
  EXPECT_EQ(m.x + m.width, cx);
  EXPECT_EQ(m.y, cy);
  s.Xdotool({"key", "Escape"});
  ASSERT_TRUE(WaitUntil([&] { return !x.Mapped(menu); })) << "Escape did not close the menu";

  // Dragged by its foot in steps of 12 x 9 logical pixels, the head riding along.
  const int grab_x = 201 * k + 16 * k, grab_y = 100 * k + 43 * k;
  s.Xdotool({"mousemove", std::to_string(grab_x), std::to_string(grab_y), "mousedown", "1"});
  const int steps = 3, dx = -12 * k, dy = -9 * k;
  for (int i = 1; i <= steps; ++i) {
    s.Xdotool({"mousemove", std::to_string(grab_x + i * dx), std::to_string(grab_y + i * dy)});
    const Place want_base{201 * k + i * dx, 100 * k + i * dy, w, h};
    const Place want_head{want_base.x - k, want_base.y, w, h};
    EXPECT_TRUE(WaitUntil([&] {
      return x.PlaceOf(fan.base) == want_base && x.PlaceOf(fan.head) == want_head;
    }, 5s)) << "step " << i << ": base at " << x.PlaceOf(fan.base).x << "," << x.PlaceOf(fan.base).y
            << ", head at " << x.PlaceOf(fan.head).x << "," << x.PlaceOf(fan.head).y;
  }
  s.Xdotool({"mouseup", "1"});

  // "終了": what a 1x run writes for the head at logical (164, 73).
  s.Xdotool({"mousemove", std::to_string(grab_x + steps * dx), std::to_string(grab_y + steps * dy)});
  ASSERT_TRUE(PointInside(x, fan.head, &cx, &cy));
  s.Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
  ASSERT_NE(WaitForMenu(x, f.run().pid()), 0u);
  s.Xdotool({"key", "Up", "Return"});
  const std::optional<int> status = f.run().WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running after the exit command";
  const std::string saved = WithoutCarriageReturns(f.run().Settings());
  EXPECT_NE(saved.find("COLOR=" + std::to_string(c.colour) + "\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[Location]\nLeft=2460\nTop=1095\n"), std::string::npos) << saved;
}

TEST_P(Scaled, APlaceBeyondTheScreenIsPulledBackOntoTheLogicalScreen) {
  const ScaleCase& c = GetParam();
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.StartPrepared("1024x768x24", Resources(c.resources), c.k, c.args, c.env,
                                        StoredSettings(c.colour, "Left=99999\nTop=99999\n")));
  EXPECT_EQ(f.x().PlaceOf(f.fan().head).x, c.clamped_x);
  EXPECT_EQ(f.x().PlaceOf(f.fan().head).y, c.clamped_y);
  EXPECT_EQ(f.x().PlaceOf(f.fan().base).x, c.clamped_x + c.k);
}

INSTANTIATE_TEST_SUITE_P(
    X11, Scaled,
    testing::Values(
        // 7680 - 525 twips across, 5760 - 705 down, at 2 pixels a logical pixel.
        ScaleCase{"XftDpi192", 2, "Xft.dpi: 192", {}, {}, 0, 954, 674},
        // "--scale 3" is no colour: the 1 after it is.
        ScaleCase{"ScaleArgument3", 3, "", {"--scale", "3", "1"}, {}, 1, 919, 627},
        ScaleCase{"QtScaleFactor2", 2, "", {}, {{"QT_SCALE_FACTOR", "2"}}, 0, 954, 674}),
    [](const auto& info) { return std::string(info.param.name); });


// The menus and the version dialog at the fan's scale: k times their size at
// 1x, as every window of the fan.

struct MenuSizes {
  Place menu, submenu, dialog;
};

// The sizes at scale `k`: the main menu, the speed submenu under its first
// item, and the version dialog.
void MeasureMenusAndDialog(int k, MenuSizes* sizes) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.StartPrepared("1024x768x24", nullptr, k, {"--scale", std::to_string(k)},
                                        {}, ""));
  Display& x = f.x();
  XServer& s = f.server();
  const pid_t pid = f.run().pid();
  int cx = 0, cy = 0;
  ASSERT_TRUE(PointInside(x, f.fan().head, &cx, &cy));
  s.Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
  const xcb_window_t menu = WaitForMenu(x, pid);
  ASSERT_NE(menu, 0u) << "no menu opened";
  sizes->menu = x.PlaceOf(menu);
  // "風量" opens its submenu.
  s.Xdotool({"key", "Down", "Right"});
  xcb_window_t submenu = 0;
  ASSERT_TRUE(WaitUntil([&] {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(pid))) {
      if (w != menu && x.Mapped(w) && x.OverrideRedirect(w) && x.PlaceOf(w).width > 40) submenu = w;
    }
    return submenu != 0;
  })) << "no submenu opened";
  sizes->submenu = x.PlaceOf(submenu);
  s.Xdotool({"key", "Escape", "Escape"});
  ASSERT_TRUE(WaitUntil([&] { return !x.Mapped(menu); })) << "Escape did not close the menu";
  // "バージョン情報", above "終了".
  s.Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
  ASSERT_NE(WaitForMenu(x, pid), 0u);
  s.Xdotool({"key", "Up", "Up", "Return"});
  xcb_window_t dialog = 0;
  ASSERT_TRUE(WaitUntil([&] {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(pid))) {
      if (x.Mapped(w) && x.Title(w) == "バージョン情報") dialog = w;
    }
    return dialog != 0;
  })) << "no version dialog";
  sizes->dialog = x.PlaceOf(dialog);
}

TEST(ScaledMenusAndDialog, AreKTimesTheirSizeAt1x) {
  MenuSizes one;
  ASSERT_NO_FATAL_FAILURE(MeasureMenusAndDialog(1, &one));
  EXPECT_EQ(one.dialog.width, 263);
  EXPECT_EQ(one.dialog.height, 75);
  for (int k : {2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(k));
    MenuSizes scaled;
    ASSERT_NO_FATAL_FAILURE(MeasureMenusAndDialog(k, &scaled));
    EXPECT_EQ(scaled.menu.width, one.menu.width * k);
    EXPECT_EQ(scaled.menu.height, one.menu.height * k);
    EXPECT_EQ(scaled.submenu.width, one.submenu.width * k);
    EXPECT_EQ(scaled.submenu.height, one.submenu.height * k);
    EXPECT_EQ(scaled.dialog.width, one.dialog.width * k);
    EXPECT_EQ(scaled.dialog.height, one.dialog.height * k);
  }
}

// The remote's lamps: the pixels of a 4-pixel circle, each a k x k square,
// as on every backend.
TEST(ScaledLamps, AreTheCirclesPixelsAt1xEachAKByKSquare) {
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(k));
    RunningFan f;
    ASSERT_NO_FATAL_FAILURE(f.StartPrepared(
        "1024x768x24", nullptr, k, {"--scale", std::to_string(k)}, {},
        "[FAN]\nSPEED=2\nPOWER=0\nREMOCON=YES\nCOLOR=0\n[KUBI]\nSWITCH=1\nSTART=1\nEND=6\nHEI=2\n"
        "[Location]\nLeft=3000\nTop=3000\n[LocationR]\nLeft=4500\nTop=4500\n"));
    Display& x = f.x();
    const xcb_window_t remote = WaitForRemote(x, f.run().pid(), k);
    ASSERT_NE(remote, 0u) << "no remote";
    const Place place = x.PlaceOf(remote);
    // The lamps' boxes on the remote (twips), and what the lamps may show.
    const float lefts[4] = {20, 80, 140, 200};
    const std::uint32_t lit = 0x00ff00, dim = 0x008c00;
    int wrong = 0, lamp_pixels = 0;
    WaitUntil([&] {
      const std::vector<std::uint32_t> shot = x.Screenshot(place.x, place.y, place.width, place.height);
      if (shot.size() != static_cast<std::size_t>(place.width) * place.height) return false;
      wrong = lamp_pixels = 0;
      for (float left : lefts) {
        const platform::CirclePixels c = platform::CircleInBox(left, 320, 105, 60);
        const std::vector<backend::CircleRow> rows = backend::CircleRows(c.diameter);
        for (int py = 0; py < c.diameter * k; ++py) {
          for (int px = 0; px < c.diameter * k; ++px) {
            const backend::CircleRow& row = rows[static_cast<std::size_t>(py / k)];
            const bool inside = px / k >= row.left && px / k < row.right;
            const std::uint32_t got =
                shot[static_cast<std::size_t>(c.top * k + py) * place.width + c.left * k + px];
            const bool lamp = got == lit || got == dim;
            lamp_pixels += lamp;
            wrong += lamp != inside;
          }
        }
      }
      return wrong == 0;
    }, 5s);
    EXPECT_EQ(wrong, 0) << "lamp pixels where the circle is not, or none where it is";
    EXPECT_EQ(lamp_pixels, 4 * 12 * k * k) << "each lamp is 12 pixels of 1x";
  }
}

// ---------------------------------------------------------------------------
// Two monitors on one X screen, as RandR monitors: the primary 1024 x 768 at
// 0, 0 and a taller one, 1280 x 1024, right of it. The screen is the box
// around both, so below the primary lies a gap that no monitor shows.

void TwoMonitors(XServer& s) {
  ASSERT_EQ(s.Run({"xrandr", "--setmonitor", "primary-part", "1024/271x768/203+0+0", "screen"}), 0);
  ASSERT_EQ(s.Run({"xrandr", "--setmonitor", "right-part", "1280/339x1024/271+1024+0", "none"}), 0);
}

std::string OnTwoMonitors(const std::string& location, const std::string& remote_location) {
  return "[FAN]\nSPEED=2\nPOWER=4\nREMOCON=YES\nCOLOR=0\n[KUBI]\nSWITCH=1\nSTART=1\nEND=6\nHEI=2\n"
         "[Location]\n" + location + "[LocationR]\n" + remote_location;
}

TEST(TwoMonitors, AFanStoredOnTheSecondStartsThereAndStaysThere) {
  // The head at 1500, 500 and the remote at 1600, 500: both on the second monitor.
  std::string settings = OnTwoMonitors("Left=22500\nTop=7500\n", "Left=24000\nTop=7500\n");
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    RunningFan f;
    ASSERT_NO_FATAL_FAILURE(f.StartPrepared("2304x1024x24", TwoMonitors, 1, {}, {}, settings));
    Display& x = f.x();
    EXPECT_EQ(x.PlaceOf(f.fan().head), (Place{1500, 500, kFanWidth, kFanHeight}));
    EXPECT_EQ(x.PlaceOf(f.fan().base), (Place{1501, 500, kFanWidth, kFanHeight}));
    const xcb_window_t remote = WaitForRemote(x, f.run().pid());
    ASSERT_NE(remote, 0u) << "no remote";
    EXPECT_EQ(x.PlaceOf(remote), (Place{1600, 500, 20, 45}));
    // "終了", and the next run starts from what it wrote.
    int cx = 0, cy = 0;
    ASSERT_TRUE(PointInside(x, f.fan().head, &cx, &cy));
    f.server().Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
    ASSERT_NE(WaitForMenu(x, f.run().pid()), 0u);
    f.server().Xdotool({"key", "Up", "Return"});
    ASSERT_TRUE(f.run().WaitForExit().has_value()) << "still running after the exit command";
    settings = WithoutCarriageReturns(f.run().Settings());
    EXPECT_NE(settings.find("[Location]\nLeft=22500\nTop=7500\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("[LocationR]\nLeft=24000\nTop=7500\n"), std::string::npos) << settings;
  }
}

TEST(TwoMonitors, AFanStoredInTheGapIsPulledWhollyOntoTheNearestMonitor) {
  // The head at 500, 900: below the primary, beside the taller monitor.
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.StartPrepared(
      "2304x1024x24", TwoMonitors, 1, {}, {},
      OnTwoMonitors("Left=7500\nTop=13500\n", "Left=7500\nTop=13500\n")));
  Display& x = f.x();
  // Onto the primary, its bottom edge at the primary's.
  EXPECT_EQ(x.PlaceOf(f.fan().head), (Place{500, 768 - kFanHeight, kFanWidth, kFanHeight}));
  EXPECT_EQ(x.PlaceOf(f.fan().base), (Place{501, 768 - kFanHeight, kFanWidth, kFanHeight}));
  const xcb_window_t remote = WaitForRemote(x, f.run().pid());
  ASSERT_NE(remote, 0u) << "no remote";
  // The remote 900 twips (60 pixels) above the primary's bottom edge.
  EXPECT_EQ(x.PlaceOf(remote), (Place{500, 768 - 60, 20, 45}));
}

// ---------------------------------------------------------------------------

struct PlaceCase {
  const char* name;
  int k;
  int dx, dy;  // the drag, physical pixels (none: nothing is moved)
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class WholeTwips : public testing::TestWithParam<PlaceCase> {};

// A place stored off the pixel grid (4000 twips is 266 2/3 pixels): a start
// and an exit that move nothing write it back as it was read; a drag by any
// number of physical pixels is saved in whole twips, and the next start puts
// head and base on the very pixels where they stood.
TEST_P(WholeTwips, UnmovedPlacesStayAsReadAndEveryRestartLandsOnTheSamePixels) {
  const PlaceCase& c = GetParam();
  std::string settings = StoredSettings(0, "Left=3001\nTop=4000\n");
  Place head, base;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    RunningFan f;
    ASSERT_NO_FATAL_FAILURE(f.StartPrepared("1024x768x24", nullptr, c.k, {"--scale", std::to_string(c.k)},
                                          {}, settings));
    Display& x = f.x();
    if (run == 2) {
      EXPECT_EQ(x.PlaceOf(f.fan().head), head);
      EXPECT_EQ(x.PlaceOf(f.fan().base), base);
    } else if (c.dx || c.dy) {
      const Place start = x.PlaceOf(f.fan().base);
      const int grab_x = start.x + 16 * c.k, grab_y = start.y + 43 * c.k;
      f.server().Xdotool({"mousemove", std::to_string(grab_x), std::to_string(grab_y), "mousedown", "1"});
      f.server().Xdotool({"mousemove", std::to_string(grab_x + c.dx), std::to_string(grab_y + c.dy)});
      ASSERT_TRUE(WaitUntil([&] {
        return x.PlaceOf(f.fan().base).x == start.x + c.dx && x.PlaceOf(f.fan().base).y == start.y + c.dy;
      }, 5s)) << "the drag did not move the fan";
      f.server().Xdotool({"mouseup", "1"});
      std::this_thread::sleep_for(100ms);
    }
    head = x.PlaceOf(f.fan().head);
    base = x.PlaceOf(f.fan().base);
    ASSERT_TRUE(ExitFromTheMenu(f).has_value()) << "still running after the exit command";
    settings = WithoutCarriageReturns(f.run().Settings());
    const std::size_t at = settings.find("[Location]\nLeft=");
    ASSERT_NE(at, std::string::npos) << settings;
    std::string location = settings.substr(at + 11);
    location.resize(std::min(location.size(), location.find('[')));
    EXPECT_EQ(location.find_first_not_of("-0123456789\nLeftTop="), std::string::npos)
        << "not whole twips: " << location;
    if (!c.dx && !c.dy) {
      EXPECT_EQ(location, "Left=3001\nTop=4000\n");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(X11, WholeTwips,
                         testing::Values(PlaceCase{"Unmoved", 1, 0, 0},
                                         PlaceCase{"UnmovedAt2x", 2, 0, 0},
                                         PlaceCase{"DraggedByAnOddNumberAt2x", 2, 3, -5},
                                         PlaceCase{"DraggedAt3x", 3, 4, -7}),
                         [](const auto& info) { return std::string(info.param.name); });

// One fan to a settings file: a second start on the same file says so in one
// line and ends at once; the first runs on, and its exit saves as ever.
TEST(OneFanPerFile, ASecondStartOnTheSameFileSaysSoAndEnds) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false));
  const std::string before = f.run().Settings();
  const auto started = std::chrono::steady_clock::now();
  BrizelRun second(f.server().display(), {"3"}, BrizelRun::OwnDirectory{f.run().directory()}, {});
  const std::optional<int> status = second.WaitForExit(5s);
  ASSERT_TRUE(status.has_value()) << "the second fan runs on";
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  EXPECT_NE(*status, 0);
  const std::string errors = second.Errors();
  EXPECT_EQ(errors, "brizel: a fan already runs on " + f.run().SettingsPath() + "; this one ends\n");
  EXPECT_EQ(f.run().Settings(), before);
  EXPECT_FALSE(f.run().WaitForExit(200ms).has_value()) << "the first fan ended";
  EXPECT_TRUE(f.x().Mapped(f.fan().head) && f.x().Mapped(f.fan().base));
  {
    // Two fans of their own files run side by side (this one, over the
    // first, goes before the first is used again).
    BrizelRun other(f.server().display(), {});
    EXPECT_FALSE(other.WaitForExit(1s).has_value()) << "a fan on another file ended: " << other.Errors();
  }
  ASSERT_TRUE(ExitFromTheMenu(f).has_value());
  EXPECT_NE(f.run().Settings().find("[Location]"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Monitors that come and go while the fan runs: Xorg with the dummy driver,
// its outputs DUMMY0 (the primary, 1024 x 768 at 0, 0) and DUMMY1, switched
// on right of it and off again with xrandr.

const char kDummyXorgConf[] = R"(Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
  Option "Monitor-DUMMY0" "left"
  Option "Monitor-DUMMY1" "right"
EndSection
Section "Monitor"
  Identifier "left"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1024x768" 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
  Option "PreferredMode" "1024x768"
  Option "Position" "0 0"
EndSection
Section "Monitor"
  Identifier "right"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1024x768" 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
  Option "Position" "1024 0"
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "left"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2048 768
  EndSubSection
EndSection
)";

// The second monitor on, right of the primary; the screen 2048 wide.
void SecondOutputOn(XServer& s) {
  // The mode may be there from before: then these two say so and change nothing.
  s.Run({"xrandr", "--newmode", "fan1024", "63.50", "1024", "1072", "1176", "1328", "768", "771",
         "775", "798", "-hsync", "+vsync"});
  s.Run({"xrandr", "--addmode", "DUMMY1", "fan1024"});
  ASSERT_EQ(s.Run({"xrandr", "--fb", "2048x768", "--output", "DUMMY1", "--mode", "fan1024",
                   "--pos", "1024x0"}),
            0);
}

void SecondOutputOff(XServer& s) {
  ASSERT_EQ(s.Run({"xrandr", "--output", "DUMMY1", "--off", "--fb", "1024x768"}), 0);
}

class MonitorsChange : public testing::TestWithParam<int> {};

TEST_P(MonitorsChange, FanAndRemoteOnAMonitorSwitchedOffComeOntoThePrimaryAndAreSavedThere) {
  const int k = GetParam();
  // The head at 1400, 300 and the remote at 1700, 300, on the second monitor.
  auto twips = [k](int physical) { return std::to_string(physical * 15 / k); };
  const std::string settings =
      "[FAN]\nSPEED=2\nPOWER=4\nREMOCON=YES\nCOLOR=0\n[KUBI]\nSWITCH=1\nSTART=1\nEND=6\nHEI=2\n"
      "[Location]\nLeft=" + twips(1400) + "\nTop=" + twips(300) + "\n[LocationR]\nLeft=" +
      twips(1700) + "\nTop=" + twips(300) + "\n";
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.StartOnXorg(XServer::XorgDummy{kDummyXorgConf}, SecondOutputOn, k,
                                        {"--scale", std::to_string(k)}, settings));
  if (IsSkipped()) return;
  Display& x = f.x();
  XServer& s = f.server();
  const Fan fan = f.fan();
  const int w = kFanWidth * k, h = kFanHeight * k;
  const xcb_window_t remote = WaitForRemote(x, f.run().pid(), k);
  ASSERT_NE(remote, 0u) << "no remote";
  ASSERT_EQ(x.PlaceOf(fan.head), (Place{1400, 300, w, h})) << "not started on the second monitor";
  ASSERT_EQ(x.PlaceOf(remote), (Place{1700, 300, 20 * k, 45 * k}));

  // Off: the fan, head and base together (35 logical pixels wide), and the
  // remote go against the primary's right edge, at the same height.
  ASSERT_NO_FATAL_FAILURE(SecondOutputOff(s));
  const Place want_head{1024 - 35 * k, 300, w, h}, want_base{1024 - 34 * k, 300, w, h};
  const Place want_remote{1024 - 20 * k, 300, 20 * k, 45 * k};
  EXPECT_TRUE(WaitUntil([&] {
    return x.PlaceOf(fan.head) == want_head && x.PlaceOf(fan.base) == want_base &&
           x.PlaceOf(remote) == want_remote;
  })) << "head at " << x.PlaceOf(fan.head).x << ", base at " << x.PlaceOf(fan.base).x
      << ", remote at " << x.PlaceOf(remote).x;

  // On again: the fan stays on the primary, where it now stands.
  ASSERT_NO_FATAL_FAILURE(SecondOutputOn(s));
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(x.PlaceOf(fan.head), want_head);
  EXPECT_EQ(x.PlaceOf(remote), want_remote);

  // Ended from outside, it saves where it stands.
  kill(f.run().pid(), SIGTERM);
  ASSERT_TRUE(f.run().WaitForExit().has_value()) << "still running after SIGTERM";
  const std::string saved = WithoutCarriageReturns(f.run().Settings());
  EXPECT_NE(saved.find("[Location]\nLeft=" + twips(1024 - 35 * k) + "\nTop=" + twips(300) + "\n"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("[LocationR]\nLeft=" + twips(1024 - 20 * k) + "\nTop=" + twips(300) + "\n"),
            std::string::npos)
      << saved;
}

INSTANTIATE_TEST_SUITE_P(X11, MonitorsChange, testing::Values(1, 2),
                         [](const auto& info) { return "Scale" + std::to_string(info.param); });

}  // namespace
}  // namespace brizel::x11test
