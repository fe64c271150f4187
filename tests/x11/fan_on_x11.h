// What the tests of the real program share: a fan started on an X server of
// its own, its windows found and read back, and the helpers that drive it.
#pragma once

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
#include "art/pictures.h"
#include "art/xpm.h"
#include "backends/common/circle_rows.h"
#include "platform/twips.h"
#include "shape/outline_art.h"
#include "shape/rgn_proc.h"
#include "message_box.h"
#include "session_manager.h"
#include "x11_probe.h"
#include "tests/support/stored_settings.h"
#include "x11_session.h"

namespace brizel::x11test {


constexpr int kFanWidth = 34, kFanHeight = 47;

inline const std::string kFirstRunSettings =
    "[FAN]\nSPEED=2\nPOWER=4\nREMOCON=NO\nCOLOR=0\n"
    "[KUBI]\nSWITCH=1\nSTART=1\nEND=12\nHEI=2\n";

inline std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

inline bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

inline std::vector<Rect> ToRects(const shape::ArtOutline& outline) {
  std::vector<Rect> rects;
  for (int i = 0; i < outline.count; ++i) {
    const shape::OutlineRect& r = outline.rects[i];
    rects.push_back(Rect{r.left, r.top, r.right, r.bottom});
  }
  return rects;
}

inline int TopOf(const std::vector<Rect>& rects) {
  int top = 1 << 30;
  for (const Rect& r : rects) top = std::min(top, r.top);
  return top;
}

// A point of the screen that lies inside the window's outline, near the
// middle of its top square.
inline bool PointInside(Display& x, xcb_window_t window, int* px, int* py) {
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
inline std::vector<Rect> OutlineOf(Display& x, xcb_window_t window) {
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
inline std::optional<Fan> WaitForFan(Display& x, pid_t pid, int k = 1) {
  Fan fan;
  const bool found = WaitUntil([&] {
    fan = Fan{};
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(pid))) {
      // (Menus are windows of other sizes; under a tiling manager the fan's
      // own windows are ones no manager takes in.)
      if (!x.Mapped(w)) continue;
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
inline xcb_window_t WaitForMenu(Display& x, pid_t pid) {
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
inline xcb_window_t WaitForRemote(Display& x, pid_t pid, int k = 1) {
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


// Where a window lies in the server's stack: the place of its frame among the root's children.
inline std::ptrdiff_t StackIndex(Display& x, xcb_window_t window) {
  const std::vector<xcb_window_t> stack = x.RootStack();
  return std::find(stack.begin(), stack.end(), x.TopLevelOf(window)) - stack.begin();
}

// Opens the main menu from the head and gives its place.
inline Place OpenMenu(RunningFan& f, xcb_window_t* menu) {
  int cx = 0, cy = 0;
  if (!PointInside(f.x(), f.fan().head, &cx, &cy)) return {};
  f.server().Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
  *menu = WaitForMenu(f.x(), f.run().pid());
  return *menu ? f.x().PlaceOf(*menu) : Place{};
}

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

// The rectangles of a slot of the program's outline table, every edge
// multiplied by `k`.
inline std::vector<Rect> SlotRectsTimes(int slot, int k) {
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

// "終了" from the main menu; the program's exit status.
inline std::optional<int> ExitFromTheMenu(RunningFan& f) {
  xcb_window_t menu = 0;
  OpenMenu(f, &menu);
  if (!menu) return std::nullopt;
  f.server().Xdotool({"key", "Up", "Return"});  // the last item
  return f.run().WaitForExit();
}

// A stored settings file with Linux's line ends: the first run's, with
// `changes` ("section/key=value") over it.
inline std::string StoredFile(const std::vector<std::string>& changes = {}) {
  return testsupport::StoredSettings(changes, testsupport::LineEnd::kLf);
}

}  // namespace brizel::x11test
