// The real program on every screen: at a scale, on two monitors, and while monitors come and go.
#include "backends/common/circle_rows.h"
#include "fan_on_x11.h"

namespace brizel::x11test {
namespace {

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



// Pixels of the head, where the base does not cover it, that are not frame 12
// of `colour` with each of its pixels a k x k square.
int UnscaledPixels(Display& x, const Fan& fan, int colour, int k) {
  const int w = kFanWidth * k, h = kFanHeight * k;
  const Place head = x.PlaceOf(fan.head), base = x.PlaceOf(fan.base);
  const std::vector<bool> outline = PixelsOf(x.ShapeRects(fan.head), w, h);
  const std::vector<bool> base_outline = PixelsOf(x.ShapeRects(fan.base), w, h);
  const art::Image& sheet = art::DecodedPicture(platform::HeadSheet(colour));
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
                                        StoredFile({"FAN/COLOR=" + std::to_string(c.colour),
                                                    "Location/Left=3000", "Location/Top=1500"})));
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
                                        StoredFile({"FAN/COLOR=" + std::to_string(c.colour),
                                                    "Location/Left=99999", "Location/Top=99999"})));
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
        StoredFile({"FAN/POWER=0", "FAN/REMOCON=YES", "Location/Left=3000", "Location/Top=3000",
                    "LocationR/Left=4500", "LocationR/Top=4500"})));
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
        const backends::common::CirclePixels c = backends::common::CircleInBox(left, 320, 105, 60);
        const std::vector<backends::common::CircleRow> rows = backends::common::CircleRows(c.diameter);
        for (int py = 0; py < c.diameter * k; ++py) {
          for (int px = 0; px < c.diameter * k; ++px) {
            const backends::common::CircleRow& row = rows[static_cast<std::size_t>(py / k)];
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

// Two monitors on one X screen, as RandR monitors: the primary 1024 x 768 at
// 0, 0 and a taller one, 1280 x 1024, right of it. The screen is the box
// around both, so below the primary lies a gap that no monitor shows.

void TwoMonitors(XServer& s) {
  ASSERT_EQ(s.Run({"xrandr", "--setmonitor", "primary-part", "1024/271x768/203+0+0", "screen"}), 0);
  ASSERT_EQ(s.Run({"xrandr", "--setmonitor", "right-part", "1280/339x1024/271+1024+0", "none"}), 0);
}

// The head stored at (left, top) twips, the remote at (remote_left, remote_top).
std::string OnTwoMonitors(int left, int top, int remote_left, int remote_top) {
  return StoredFile({"FAN/REMOCON=YES", "Location/Left=" + std::to_string(left),
                     "Location/Top=" + std::to_string(top), "LocationR/Left=" + std::to_string(remote_left),
                     "LocationR/Top=" + std::to_string(remote_top)});
}

TEST(TwoMonitors, AFanStoredOnTheSecondStartsThereAndStaysThere) {
  // The head at 1500, 500 and the remote at 1600, 500: both on the second monitor.
  std::string settings = OnTwoMonitors(22500, 7500, 24000, 7500);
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
      OnTwoMonitors(7500, 13500, 7500, 13500)));
  Display& x = f.x();
  // Onto the primary, its bottom edge at the primary's.
  EXPECT_EQ(x.PlaceOf(f.fan().head), (Place{500, 768 - kFanHeight, kFanWidth, kFanHeight}));
  EXPECT_EQ(x.PlaceOf(f.fan().base), (Place{501, 768 - kFanHeight, kFanWidth, kFanHeight}));
  const xcb_window_t remote = WaitForRemote(x, f.run().pid());
  ASSERT_NE(remote, 0u) << "no remote";
  // The remote 900 twips (60 pixels) above the primary's bottom edge.
  EXPECT_EQ(x.PlaceOf(remote), (Place{500, 768 - 60, 20, 45}));
}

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
      StoredFile({"FAN/REMOCON=YES", "Location/Left=" + twips(1400), "Location/Top=" + twips(300),
                  "LocationR/Left=" + twips(1700), "LocationR/Top=" + twips(300)});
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
