// The real program on the desktop: the head on screen, at home on every workspace, and on
// the desktops people use.
#include "fan_on_x11.h"

namespace brizel::x11test {
namespace {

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
  const art::Image& sheet = art::DecodedPicture(platform::HeadSheet(colour));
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
    // A build that lies under /tmp itself (a clone there) is bound back into
    // the fresh /tmp at its place, through a mount point outside /tmp.
    const std::string exe(self);
    std::string top;
    if (exe.rfind("/tmp/", 0) == 0) top = exe.substr(0, exe.find('/', 5));
    execlp("unshare", "unshare", "-m", "-n", "sh", "-c",
           "set -e; top=$2; keep=/mnt/brizel-private-keep;"
           " if [ -n \"$top\" ]; then mkdir -p $keep; mount --bind \"$top\" $keep; fi;"
           " mount -t tmpfs tmpfs /tmp; mkdir -m 1777 /tmp/.X11-unix;"
           " if [ -n \"$top\" ]; then mkdir -p \"$top\"; mount --bind $keep \"$top\"; fi;"
           " exec \"$0\" \"--gtest_filter=$1\"",
           self, filter.c_str(), top.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out);
  int raw = 0;
  if (pid > 0 && waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) {
    run.status = WEXITSTATUS(raw);
    run.ran = true;
  }
  run.output = WholeFileOrEmpty(pattern);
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
  const art::Image& sheet = art::DecodedPicture(platform::HeadSheet(0));
  const art::Image& stand = art::DecodedPicture(platform::PictureId::kBase0);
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
  BrizelRun run(s.display(), {}, StoredFile({"Location/Left=4500", "Location/Top=3000"}));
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
    // A window that never takes the focus never asks for the person's attention (KWin adds it).
    EXPECT_FALSE(Has(x.NetWmState(w), "_NET_WM_STATE_DEMANDS_ATTENTION")) << "window " << w;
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
  // i3 keeps no empty workspace to switch to by EWMH: it is asked itself.
  auto switch_to = [&](int desktop) {
    if (manager == WindowManager::kI3) s.Run({"i3-msg", "-q", "workspace", std::to_string(desktop + 1)});
    else s.Xdotool({"set_desktop", std::to_string(desktop)});
  };
  if (workspaces) {
    switch_to(1);
    EXPECT_TRUE(WaitUntil([&] { return x.CurrentDesktop() == 1; }, 5s)) << "the workspace did not change";
    std::this_thread::sleep_for(500ms);
    WaitUntil([&] { return look(&gaps, &inside_wrong) >= 0 && inside_wrong == 0; }, 5s);
    EXPECT_EQ(inside_wrong, 0) << "the fan is not whole on the second workspace";
    for (xcb_window_t w : fan_windows) EXPECT_TRUE(x.Mapped(w)) << "window " << w << " is gone on workspace 2";
    switch_to(0);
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
                                         WindowManager::kOpenboxPicom, WindowManager::kWeston,
                                         WindowManager::kI3, WindowManager::kSway),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// A compositor that stops while the fan stands: the fan, drawn with its
// outline in its pixels while the compositor ran, is cut by its outline at
// once, and shows no box round it.
TEST(CompositorStops, TheFanStaysCutToItsOutlineWithTheDesktopThroughTheGuard) {
  Desktop desktop(WindowManager::kOpenboxPicom, "1280x800x24");
  ASSERT_TRUE(desktop.ok()) << desktop.server().failure();
  Display& x = desktop.x();
  XServer& s = desktop.server();
  BrizelRun run(s.display(), {}, StoredFile({"Location/Left=4500", "Location/Top=3000"}));
  const std::optional<Fan> found = WaitForFan(x, run.pid());
  ASSERT_TRUE(found) << "the fan never showed; stderr: " << run.Errors();
  const Fan fan = *found;
  const Place head = x.PlaceOf(fan.head);
  const int x0 = std::max(0, head.x - 60), y0 = std::max(0, head.y - 20), width = 160, height = 90;
  int wrong = -1, gaps = 0, inside_wrong = 0;
  auto look = [&] {
    const std::vector<std::uint32_t> shot = s.Import(x0, y0, width, height);
    if (shot.empty()) return -1;
    const std::uint32_t beneath = shot[static_cast<std::size_t>(head.y - y0 + 24) * width + 3];
    return WrongFanPixels(x, fan, shot, x0, y0, width, beneath, 2, &gaps, &inside_wrong);
  };
  ASSERT_TRUE(WaitUntil([&] { return (wrong = look()) == 0; }, 10s)) << wrong << " pixels wrong under picom";
  s.StopCompositor();
  ASSERT_TRUE(WaitUntil([&] { return !x.CompositorRuns(); }, 10s)) << "picom did not stop";
  // Something else is drawn on the desktop, so a stale picture cannot pass.
  x.SetRootColour(0x30a050);
  EXPECT_TRUE(WaitUntil([&] { return (wrong = look()) == 0; }, 5s))
      << wrong << " pixels of the fan's boxes differ, " << inside_wrong << " inside the outlines";
  EXPECT_GT(gaps, 50) << "little of the desktop shows through the guard";
}

// A compositor that starts again while the fan spins: the head, cut by its
// outline while none ran, is a whole 32-bit box again, its outline in its
// pixels and its input shape, as under a compositor from the start.
TEST(CompositorStartsAgain, TheSpinningHeadIsCutByItsInputShapeAlone) {
  Desktop desktop(WindowManager::kOpenboxPicom, "1280x800x24");
  ASSERT_TRUE(desktop.ok()) << desktop.server().failure();
  Display& x = desktop.x();
  XServer& s = desktop.server();
  BrizelRun run(s.display(), {},
                StoredFile({"FAN/SPEED=0", "FAN/POWER=0", "KUBI/SWITCH=0", "KUBI/END=96",
                            "Location/Left=4500", "Location/Top=3000"}));
  const std::optional<Fan> found = WaitForFan(x, run.pid());
  ASSERT_TRUE(found) << "the fan never showed; stderr: " << run.Errors();
  const xcb_window_t head = found->head;
  const Place box = x.PlaceOf(head);
  const std::vector<bool> whole(static_cast<std::size_t>(box.width) * box.height, true);
  auto bounding_whole = [&] { return PixelsOf(x.ShapeRects(head), box.width, box.height) == whole; };
  ASSERT_TRUE(WaitUntil(bounding_whole, 10s)) << "under picom the head is cut by its bounding shape";
  s.StopCompositor();
  ASSERT_TRUE(WaitUntil([&] { return !x.CompositorRuns(); }, 10s)) << "picom did not stop";
  ASSERT_TRUE(WaitUntil([&] { return !bounding_whole(); }, 5s)) << "without a compositor the head is a box";
  ASSERT_TRUE(s.StartPicom()) << "picom did not start again";
  EXPECT_TRUE(WaitUntil(bounding_whole, 5s)) << "the head is still cut by its bounding shape";
  EXPECT_NE(PixelsOf(x.InputShapeRects(head), box.width, box.height), whole)
      << "clicks beside the outline would reach the head";
}

// The spinning head as a person sees it. A window manager that copies each
// new outline to its frame a moment late, or a compositor that draws the
// window with an old outline, shows only what two frames have in common: the
// blades in slivers, in nearly every picture of the screen, while the same
// desktop at rest looks right.
struct MotionCase {
  WindowManager manager;
  int k;  // the scale
  bool sweeping = false;  // the head sweeps, or stays at one angle
};
void PrintTo(const MotionCase& c, std::ostream* os) {
  *os << NameOf(c.manager) << " at " << c.k << "x" << (c.sweeping ? ", sweeping" : "");
}

// Pixels of the head's box at `head` that differ from head frame `frame`
// drawn at scale k over `beneath`, inside the base's outline the base's
// picture: those inside the frame's or the base's outline (`inside`) each
// channel within 2, those outside within `outside_tolerance`.
struct FrameMatch {
  int inside = 0, outside = 0;
  bool whole() const { return inside == 0 && outside == 0; }
};
FrameMatch MatchFrame(const std::vector<std::uint32_t>& shot, int x0, int y0, int width, Place head, Place base,
                      const std::vector<bool>& base_in, int frame, int k, std::uint32_t beneath,
                      int outside_tolerance) {
  const std::vector<bool> head_in = PixelsOf(SlotRectsTimes(frame, k), kFanWidth * k, kFanHeight * k);
  const art::Image& sheet = art::DecodedPicture(platform::HeadSheet(0));
  const art::Image& stand = art::DecodedPicture(platform::PictureId::kBase0);
  auto near = [](std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance)
        return false;
    }
    return true;
  };
  FrameMatch m;
  const int height = static_cast<int>(shot.size()) / width;
  for (int py = 0; py < head.height; ++py) {
    for (int px = 0; px < head.width; ++px) {
      const int sx = head.x + px - x0, sy = head.y + py - y0;
      if (sx < 0 || sy < 0 || sx >= width || sy >= height) {
        ++m.outside;
        continue;
      }
      const std::uint32_t seen = shot[static_cast<std::size_t>(sy) * width + sx];
      const int bx = head.x + px - base.x, by = head.y + py - base.y;
      const bool in_base = bx >= 0 && by >= 0 && bx < base.width && by < base.height &&
                           base_in[static_cast<std::size_t>(by) * base.width + bx];
      if (head_in[static_cast<std::size_t>(py) * head.width + px]) {
        const int cx = 35 * (frame / 3) + px / k, cy = 35 * (frame % 3) + py / k;
        if (!near(seen, sheet.At(cx, cy) & 0xffffffu, 2)) ++m.inside;
      } else if (in_base) {
        if (!near(seen, stand.At(bx / k, by / k) & 0xffffffu, 2)) ++m.inside;
      } else if (!near(seen, beneath, outside_tolerance)) {
        ++m.outside;
      }
    }
  }
  return m;
}

class EveryDesktopInMotion : public testing::TestWithParam<MotionCase> {};

TEST_P(EveryDesktopInMotion, EachPictureOfTheSpinningHeadShowsOneWholeFrame) {
  const MotionCase c = GetParam();
  if (c.manager == WindowManager::kWeston && !std::getenv("BRIZEL_PRIVATE_TMP")) {
    const PrivateRun run = RerunWithPrivateTmp();
    if (!run.ran) GTEST_SKIP() << "no mount and network namespace of its own here (unshare): " << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    return;
  }
  Desktop desktop(c.manager, "1280x800x24");
  if (!desktop.ok() && MayFailToStart(c.manager)) GTEST_SKIP() << desktop.server().failure();
  ASSERT_TRUE(desktop.ok()) << desktop.server().failure();
  Display& x = desktop.x();
  XServer& s = desktop.server();
  // The pointer well away from the fan.
  s.Xdotool({"mousemove", "1200", "760"});
  // Spinning at 最強, the head held at one angle or sweeping, saved at 300,
  // 200 pixels (at 1x).
  const std::string spinning =
      StoredFile({"FAN/SPEED=0", "FAN/POWER=0", std::string("KUBI/SWITCH=") + (c.sweeping ? "0" : "1"),
                  "KUBI/END=48", "Location/Left=4500", "Location/Top=3000"});
  BrizelRun run(s.display(), {"--scale", std::to_string(c.k)}, spinning);
  const std::optional<Fan> found = WaitForFan(x, run.pid(), c.k);
  ASSERT_TRUE(found) << "the fan never showed; stderr: " << run.Errors();
  const Fan fan = *found;
  // Where the windows stand: read again until the fan shows whole, as a
  // window manager may still be placing them.
  Place head, base;
  std::vector<bool> base_in;
  int x0 = 0, y0 = 0, width = 0, height = 0;
  auto locate = [&] {
    head = x.PlaceOf(fan.head);
    base = x.PlaceOf(fan.base);
    base_in = PixelsOf(OutlineOf(x, fan.base), base.width, base.height);
    x0 = std::max(0, head.x - 20);
    y0 = std::max(0, head.y - 10);
    width = head.width + 40;
    height = head.height + 20;
  };
  locate();
  // Weston lays a soft shadow under each window's box, which shows, lighter,
  // through the guard's gaps.
  // Compositors dither the desktop a little.
  const int outside_tolerance = c.manager == WindowManager::kWeston ? 64 : x.CompositorRuns() ? 8 : 2;
  // The frame nearest to what a picture of the screen shows.
  struct Nearest {
    FrameMatch match;
    int frame = -1;
  };
  auto nearest = [&](const std::vector<std::uint32_t>& shot) {
    const std::uint32_t beneath = shot[static_cast<std::size_t>(head.y - y0 + 10 * c.k) * width + 2];
    Nearest n;
    int least = 1 << 30;
    for (int frame = 0; frame < 27; ++frame) {
      const FrameMatch m = MatchFrame(shot, x0, y0, width, head, base, base_in, frame, c.k, beneath,
                                      outside_tolerance);
      if (m.inside + m.outside < least) {
        least = m.inside + m.outside;
        n = Nearest{m, frame};
      }
    }
    return n;
  };
  // Once the window manager has taken the windows in and a compositor draws them.
  ASSERT_TRUE(WaitUntil([&] {
    locate();
    const std::vector<std::uint32_t> shot = s.Import(x0, y0, width, height);
    return !shot.empty() && nearest(shot).match.whole();
  }, 30s)) << "no picture of the screen shows the fan whole: "
            << [&] {
                 const std::vector<std::uint32_t> shot = s.Import(x0, y0, width, height);
                 if (shot.empty()) return std::string("none could be taken");
                 KeepScreen(shot, width, std::string(NameOf(c.manager)) + "-in-motion");
                 const Nearest n = nearest(shot);
                 return "the nearest frame " + std::to_string(n.frame) + " has " + std::to_string(n.match.inside) +
                        " pixels wrong inside the outlines, " + std::to_string(n.match.outside) + " outside";
               }();
  constexpr int kPictures = 24;
  int whole = 0, taken = 0;
  std::vector<int> frames_seen;
  std::string worst;
  for (int i = 0; i < kPictures; ++i) {
    const std::vector<std::uint32_t> shot = s.Import(x0, y0, width, height);
    if (shot.empty()) continue;
    ++taken;
    const Nearest n = nearest(shot);
    const FrameMatch best = n.match;
    const int best_frame = n.frame;
    if (best.whole()) {
      ++whole;
      if (std::find(frames_seen.begin(), frames_seen.end(), best_frame) == frames_seen.end())
        frames_seen.push_back(best_frame);
    } else if (worst.empty()) {
      worst = "picture " + std::to_string(i) + ": nearest frame " + std::to_string(best_frame) + " with " +
              std::to_string(best.inside) + " pixels wrong inside the outlines, " +
              std::to_string(best.outside) + " outside";
      KeepScreen(shot, width, std::string(NameOf(c.manager)) + "-in-motion");
    }
  }
  EXPECT_EQ(taken, kPictures) << "pictures of the screen could not be taken";
  // Under a manager that frames the window without a compositor, the server
  // shows a new outline at once and what the window's own store holds for it
  // only when it next goes idle: a picture read in between shows the outline
  // before. On a busy machine that is one picture in a few dozen, at times two
  // or three in 24; a frame in slivers shows in nearly every picture. Elsewhere
  // every picture but one is whole.
  const bool framed_without_compositor =
      c.manager == WindowManager::kOpenbox || c.manager == WindowManager::kIcewm ||
      c.manager == WindowManager::kFluxbox || c.manager == WindowManager::kXfwm4;
  const int allowed = framed_without_compositor ? kPictures / 8 : 1;
  EXPECT_GE(whole, taken - allowed) << "of " << taken << " pictures of the spinning head, " << taken - whole
                                    << " show no whole frame; the first: " << worst;
  // The blades turn: a still fan would pass the rest.
  EXPECT_GE(frames_seen.size(), 2u) << "the pictures show one frame only: the head is not spinning";
  EXPECT_TRUE(x.Mapped(fan.head)) << "the head went";
}

INSTANTIATE_TEST_SUITE_P(
    X11, EveryDesktopInMotion,
    testing::Values(MotionCase{WindowManager::kNone, 1}, MotionCase{WindowManager::kNone, 2},
                    MotionCase{WindowManager::kOpenbox, 1}, MotionCase{WindowManager::kOpenbox, 2},
                    MotionCase{WindowManager::kIcewm, 1}, MotionCase{WindowManager::kFluxbox, 1},
                    MotionCase{WindowManager::kXfwm4, 1}, MotionCase{WindowManager::kMutter, 1},
                    MotionCase{WindowManager::kMutter, 2}, MotionCase{WindowManager::kKwin, 1},
                    MotionCase{WindowManager::kKwin, 2},
                    MotionCase{WindowManager::kOpenboxPicom, 1}, MotionCase{WindowManager::kOpenboxPicom, 2},
                    MotionCase{WindowManager::kWeston, 1}, MotionCase{WindowManager::kI3, 1},
                    MotionCase{WindowManager::kI3, 2}, MotionCase{WindowManager::kSway, 1},
                    MotionCase{WindowManager::kNone, 1, true}, MotionCase{WindowManager::kOpenbox, 1, true},
                    MotionCase{WindowManager::kMutter, 1, true}, MotionCase{WindowManager::kOpenboxPicom, 1, true},
                    MotionCase{WindowManager::kI3, 1, true}),
    [](const auto& info) {
      return std::string(NameOf(info.param.manager)) + "At" + std::to_string(info.param.k) + "x" +
             (info.param.sweeping ? "Sweeping" : "");
    });


}  // namespace
}  // namespace brizel::x11test
