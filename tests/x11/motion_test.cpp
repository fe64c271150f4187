// The real program in motion: the base dragged, the blades slowing down after power-off.
#include "fan_on_x11.h"
#include "frame_clock_probe.h"

namespace brizel::x11test {
namespace {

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

// The pace of each speed is measured by the bench (bench/x11_bench.sh), not here.
std::string SpinningSettings(int speed) {
  return StoredFile({"FAN/SPEED=" + std::to_string(speed), "FAN/POWER=0", "KUBI/SWITCH=0", "KUBI/END=96"});
}

// Power off from the top speed: the spin-down cuts the head at each of its
// 57 ticks, then it stands still. (The spin timer may tick a few times more
// between the counting's start and the menu's choice reaching the program;
// how many is a matter of time, which the tests do not measure.)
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
  s.Xdotool({"key", "Return"});
  const int count = off.UntilQuiet(1500ms, 15s);
  EXPECT_GE(count, 57) << "fewer outline changes than spin-down ticks";
  ShapeChanges stopped(s.display(), f.fan().head);
  EXPECT_EQ(stopped.UntilQuiet(500ms, 2s), 0) << "the head still moves after the spin-down";
}

// Under a compositor that answers each frame it draws (_NET_WM_FRAME_DRAWN),
// the spinning head sends a new frame only once the last one is drawn: no
// more outline changes reach the server than frames were answered (here at
// most one each 50 ms, where the head steps every 10). A compositor that
// stops answering does not stall it.
TEST(FrameClock, TheSpinningHeadSendsANewFrameOnlyOnceTheLastIsDrawn) {
  Desktop desktop(WindowManager::kNone);
  ASSERT_TRUE(desktop.ok()) << desktop.server().failure();
  Display& x = desktop.x();
  PretendFrameClock clock(x);
  BrizelRun run(desktop.server().display(), {}, SpinningSettings(0));
  const std::optional<Fan> fan = WaitForFan(x, run.pid());
  ASSERT_TRUE(fan) << "the fan never showed; stderr: " << run.Errors();
  const PretendFrameClock::Run answered = clock.Watch(fan->head, 50ms, 2.0, true);
  ASSERT_EQ(answered.counters, 2) << "the head names no basic and extended counter";
  EXPECT_GT(answered.answered, 5) << "the head's frames did not come to be answered";
  EXPECT_LE(answered.outline_changes, answered.answered + 1)
      << "outline changes the compositor did not ask for";
  const PretendFrameClock::Run silent = clock.Watch(fan->head, 0ms, 1.0, false);
  EXPECT_GE(silent.outline_changes, 3) << "the head stands still while no frame is answered";
}

}  // namespace
}  // namespace brizel::x11test
