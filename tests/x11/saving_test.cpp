// What the real program keeps: an orderly end of any kind saves, a start and an exit leave
// the file as it was, places come back whole, one fan per file.
#include "fan_on_x11.h"

namespace brizel::x11test {
namespace {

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
                                  StoredFile({"FAN/SPEED=1", "FAN/REMOCON=YES", "KUBI/SWITCH=0",
                                              "KUBI/END=96", "LocationR/Left=4500", "LocationR/Top=3000"})));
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
                                  StoredFile({"FAN/SPEED=1", "KUBI/SWITCH=0", "KUBI/END=96",
                                              "LocationR/Left=4500", "LocationR/Top=3000"})));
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
  std::string settings = StoredFile({"KUBI/HEI=" + hei});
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
                                  StoredFile({"KUBI/HEI=0", std::string("Location/Left=") + c.left,
                                              std::string("Location/Top=") + c.top})));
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
  std::string settings = StoredFile({"Location/Left=3001", "Location/Top=4000"});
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
// line (here under a Japanese locale, in Japanese) and in a message box, and
// brings the running fan above every other window; once the box is answered
// it ends, and the first runs on, and its exit saves as ever.
TEST(OneFanPerFile, ASecondStartOnTheSameFileSaysSoAndEnds) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false));
  const std::string before = f.run().Settings();
  const xcb_window_t cover = f.x().Cover(f.x().PlaceOf(f.fan().head), 0xffffff);
  auto stack_index = [&](xcb_window_t w) {
    const std::vector<xcb_window_t> stack = f.x().RootStack();
    return std::find(stack.begin(), stack.end(), f.x().TopLevelOf(w)) - stack.begin();
  };
  ASSERT_LT(stack_index(f.fan().head), stack_index(cover));
  BrizelRun second(f.server().display(), {"3"}, BrizelRun::OwnDirectory{f.run().directory()},
                   {{"LC_ALL", "ja_JP.UTF-8"}});
  ASSERT_TRUE(WaitUntil([&] { return MessageBoxOf(f.x(), second.pid()) != 0; }))
      << "no message box: " << second.Errors();
  EXPECT_TRUE(WaitUntil([&] { return stack_index(f.fan().head) > stack_index(cover); }, 3s))
      << "the running fan did not come forward";
  EXPECT_EQ(AnswerMessageBox(f.x(), f.server(), second.pid()), 1);
  const std::optional<int> status = second.WaitForExit(5s);
  ASSERT_TRUE(status.has_value()) << "the second fan runs on";
  EXPECT_NE(*status, 0);
  EXPECT_EQ(second.Errors(), "brizel: Brizel はもう動いています（設定ファイル " +
                                 f.run().SettingsPath() + "）。動いている扇風機を前に出しました。\n");
  f.x().Uncover(cover);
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

}  // namespace
}  // namespace brizel::x11test
