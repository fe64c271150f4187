// The real program's stand and remote: the pole's heights, where the remote stands, its drag
// and its menu.
#include "fan_on_x11.h"

namespace brizel::x11test {
namespace {

TEST(Remote, DraggedByItsBodyARightPressOpensItsMenuWhoseExitSavesItsPlace) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false, {}, std::nullopt,
                                  StoredFile({"FAN/REMOCON=YES", "LocationR/Left=3000",
                                              "LocationR/Top=3000"})));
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
                                  StoredFile({"FAN/SPEED=1", "FAN/REMOCON=YES", "KUBI/SWITCH=0",
                                              "KUBI/END=96"}) +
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
                StoredFile({"FAN/SPEED=1", "FAN/REMOCON=YES", "KUBI/SWITCH=0", "KUBI/END=96",
                            "LocationR/Left=3000", "LocationR/Top=3000"}));
  const xcb_window_t remote = WaitForRemote(x, run.pid());
  ASSERT_NE(remote, 0u) << "no remote; stderr: " << run.Errors();
  EXPECT_EQ(x.PlaceOf(remote), (Place{16 - 20, 200, 20, 45}));
}

}  // namespace
}  // namespace brizel::x11test
