// Several monitors, and every scale: where the fan and the remote stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/fixture.h"
#include "ui/monitors.h"

namespace brizel::coretest {
namespace {

using platform::Monitor;
using ui::Box;

// Logical pixels to twips, for readable tables.
constexpr float T(int pixels) { return static_cast<float>(pixels * 15); }

Monitor M(int left, int top, int width, int height) { return {T(left), T(top), T(width), T(height)}; }
Box B(int left, int top, int right, int bottom) { return {T(left), T(top), T(right), T(bottom)}; }

// The primary 1024 x 768, a taller monitor right of it, one left of it, one above.
const Monitor kPrimary = M(0, 0, 1024, 768);
const Monitor kRight = M(1024, 0, 1280, 1024);
const Monitor kLeft = M(-1280, 0, 1280, 1024);
const Monitor kAbove = M(0, -768, 1024, 768);

TEST(Monitors, ABoxLiesOnThemWhenEveryPartOfItLiesOnOne) {
  struct Case {
    const char* name;
    std::vector<Monitor> monitors;
    Box box;
    bool lies_on;
  };
  const Case cases[] = {
      {"inside the primary", {kPrimary}, B(10, 10, 45, 57), true},
      {"against its far edges", {kPrimary}, B(989, 721, 1024, 768), true},
      {"one pixel over its right edge", {kPrimary}, B(990, 10, 1025, 57), false},
      {"over its top edge", {kPrimary}, B(10, -1, 45, 46), false},
      {"on the monitor to the right", {kPrimary, kRight}, B(1500, 500, 1535, 547), true},
      {"across the edge of two", {kPrimary, kRight}, B(1010, 300, 1045, 347), true},
      {"across three", {kPrimary, kRight, kAbove}, B(1010, -20, 1045, 27), false},
      {"in the gap beside the taller", {kPrimary, kRight}, B(500, 900, 535, 947), false},
      {"half in the gap", {kPrimary, kRight}, B(1000, 900, 1035, 947), false},
      {"across primary and above", {kPrimary, kAbove}, B(300, -20, 335, 27), true},
      {"on a monitor that is gone", {kPrimary}, B(1500, 500, 1535, 547), false},
      {"empty box", {kPrimary}, B(10, 10, 10, 57), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::Lies_On_Monitors(c.monitors, c.box), c.lies_on);
  }
}

TEST(Monitors, TheNearestIsTheOneOverlappedMostOrElseTheClosest) {
  struct Case {
    const char* name;
    std::vector<Monitor> monitors;
    Box box;
    int nearest;  // index in `monitors`
  };
  const Case cases[] = {
      {"one monitor", {kPrimary}, B(5000, 5000, 5035, 5047), 0},
      {"mostly on the primary", {kPrimary, kRight}, B(1000, 300, 1035, 347), 0},
      {"mostly on the right one", {kPrimary, kRight}, B(1020, 300, 1055, 347), 1},
      {"gap: closer to the primary", {kPrimary, kRight}, B(500, 900, 535, 947), 0},
      {"gap: reaching the taller one", {kPrimary, kRight}, B(1000, 900, 1035, 947), 1},
      {"far right", {kPrimary, kRight}, B(5000, 100, 5035, 147), 1},
      {"far left", {kPrimary, kRight, kLeft}, B(-3000, 200, -2965, 247), 2},
      {"above the left one", {kPrimary, kLeft}, B(-500, -100, -465, -53), 1},
      {"far above", {kPrimary, kAbove}, B(300, -2000, 335, -1953), 1},
      {"a tie goes to the primary", {kPrimary, kAbove}, B(-100, -20, -65, 27), 0},
      {"the same tie, the other listed first", {kAbove, kPrimary}, B(-100, -20, -65, 27), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Monitor& m = ui::Nearest_Monitor(c.monitors, c.box);
    EXPECT_EQ(&m - c.monitors.data(), c.nearest);
  }
}

// A desktop of monitors (logical pixels; the primary is 1024 x 768 at 0, 0).
struct Desktop {
  std::vector<backends::sim::Rect> others;  // left, top, right, bottom
};
const Desktop kJustThePrimary{{}};
const Desktop kWithRight{{{1024, 0, 2304, 1024}}};
const Desktop kWithLeft{{{-1280, 0, 0, 1024}}};
const Desktop kWithAbove{{{0, -768, 1024, 0}}};
const Desktop kWithAllThree{{{-1280, 0, 0, 1024}, {1024, 0, 2304, 1024}, {0, -768, 1024, 0}}};

struct PlaceCase {
  const char* name;
  const Desktop* desktop;
  float left, top;            // stored, twips
  float want_left, want_top;  // where the window stands, twips
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class MonitorsAndScales : public FanTest {
 protected:
  // The sim's screen at scale k: the same logical desktop, k physical pixels
  // to each of its pixels.
  void UseDesktop(const Desktop& desktop, int k) {
    sim.scale = k;
    sim.screen_width_px = 1024 * k;
    sim.screen_height_px = 768 * k;
    sim.other_monitors_px = OthersAt(desktop, k);
  }
  // The desktop's monitors beside the primary, in physical pixels at scale k.
  static std::vector<backends::sim::Rect> OthersAt(const Desktop& desktop, int k) {
    std::vector<backends::sim::Rect> others;
    for (const backends::sim::Rect& r : desktop.others) {
      others.push_back({r.left * k, r.top * k, r.right * k, r.bottom * k});
    }
    return others;
  }
  static std::string Twips(float t) { return std::to_string(static_cast<int>(t)); }
  // A stored fan with these changes, its head stored at (left, top).
  void StoredFanAt(std::vector<std::string> changes, float left, float top) {
    changes.push_back("Location/Left=" + Twips(left));
    changes.push_back("Location/Top=" + Twips(top));
    StoredFan(changes);
  }
  // What the exit does: every setting and place saved, the process ended.
  void SaveAndEnd() {
    ExitCodeOf([&] { app->frmBrizel().Unload(); sim.ExitProcess(0); });
  }
  // The exit saves the head at this place.
  void ExpectExitSavesHeadAt(float left, float top) {
    SaveAndEnd();
    EXPECT_EQ(Ini("Location", "Left"), Twips(left));
    EXPECT_EQ(Ini("Location", "Top"), Twips(top));
  }
};

class HeadOnMonitors : public MonitorsAndScales,
                       public ::testing::WithParamInterface<PlaceCase> {};

// The low pole: the base 15 twips right of the head, level with it; the fan
// is 525 x 705 twips.
TEST_P(HeadOnMonitors, StaysOnAnyMonitorElsePulledWhollyOntoTheNearestAtEveryScale) {
  const PlaceCase& c = GetParam();
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(k));
    UseDesktop(*c.desktop, k);
    StoredFanAt({}, c.left, c.top);
    Start();
    EXPECT_EQ(head().Left(), c.want_left);
    EXPECT_EQ(head().Top(), c.want_top);
    EXPECT_EQ(base().Left(), c.want_left + 15);
    EXPECT_EQ(base().Top(), c.want_top);
    // On the window system: k pixels to each logical one.
    EXPECT_EQ(head().left_px() * 15, static_cast<int>(c.want_left) * k);
    EXPECT_EQ(head().width_px(), 34 * k);
    EXPECT_EQ(base().height_px(), 47 * k);
    // Exit writes the same twips at every scale.
    ExpectExitSavesHeadAt(c.want_left, c.want_top);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadOnMonitors,
    ::testing::Values(
        // One monitor, as ever: pulled back whole onto it.
        PlaceCase{"stored", &kJustThePrimary, T(200), T(300), T(200), T(300)},
        PlaceCase{"negative", &kJustThePrimary, -15, -15, 0, 0},
        PlaceCase{"on_a_monitor_that_is_gone", &kJustThePrimary, T(1500), T(500), 15360 - 525, T(500)},
        // Right of the primary, taller than it.
        PlaceCase{"on_the_right", &kWithRight, T(1500), T(500), T(1500), T(500)},
        PlaceCase{"across_the_edge", &kWithRight, T(1010), T(300), T(1010), T(300)},
        PlaceCase{"in_the_gap_below_the_primary", &kWithRight, T(500), T(900), T(500), 11520 - 705},
        PlaceCase{"in_the_gap_reaching_the_right", &kWithRight, T(1000), T(900), T(1024), T(900)},
        PlaceCase{"beyond_the_right", &kWithRight, T(5000), T(100), T(2304) - 525, T(100)},
        // Left of it.
        PlaceCase{"on_the_left", &kWithLeft, T(-1000), T(500), T(-1000), T(500)},
        PlaceCase{"beyond_the_left", &kWithLeft, T(-3000), T(200), T(-1280), T(200)},
        PlaceCase{"above_the_left", &kWithLeft, T(-500), T(-100), T(-500), 0},
        // Above it.
        PlaceCase{"on_the_one_above", &kWithAbove, T(300), T(-500), T(300), T(-500)},
        PlaceCase{"beyond_the_one_above", &kWithAbove, T(300), T(-2000), T(300), T(-768)},
        PlaceCase{"negative_below_the_one_above", &kWithAbove, -15, -15, 0, 0},
        // All three.
        PlaceCase{"three_on_the_left", &kWithAllThree, T(-1000), T(500), T(-1000), T(500)},
        PlaceCase{"three_on_the_right", &kWithAllThree, T(1500), T(500), T(1500), T(500)},
        PlaceCase{"three_above", &kWithAllThree, T(300), T(-500), T(300), T(-500)},
        PlaceCase{"three_in_the_gap_below", &kWithAllThree, T(500), T(900), T(500), 11520 - 705}),
    [](const auto& info) { return std::string(info.param.name); });

class RemoteOnMonitors : public MonitorsAndScales,
                         public ::testing::WithParamInterface<PlaceCase> {};

// The remote is kept on the monitors at its initial 300 x 900 twips.
TEST_P(RemoteOnMonitors, StaysOnAnyMonitorElsePulledWhollyOntoTheNearestAtEveryScale) {
  const PlaceCase& c = GetParam();
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(k));
    UseDesktop(*c.desktop, k);
    StoredFan({"FAN/REMOCON=YES"});
    sim.SettingsText() += "[LocationR]\r\nLeft=" + Twips(c.left) + "\r\nTop=" + Twips(c.top) + "\r\n";
    Start();
    EXPECT_EQ(remote().Left(), c.want_left);
    EXPECT_EQ(remote().Top(), c.want_top);
    EXPECT_EQ(remote().width_px(), 20 * k);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteOnMonitors,
    ::testing::Values(
        PlaceCase{"on_a_monitor_that_is_gone", &kJustThePrimary, T(1500), T(500), 15360 - 300, T(500)},
        PlaceCase{"on_the_right", &kWithRight, T(1500), T(500), T(1500), T(500)},
        PlaceCase{"in_the_gap_below_the_primary", &kWithRight, T(500), T(900), T(500), 11520 - 900},
        PlaceCase{"beyond_the_left", &kWithLeft, T(-3000), T(200), T(-1280), T(200)},
        PlaceCase{"on_the_one_above", &kWithAbove, T(300), T(-500), T(300), T(-500)}),
    [](const auto& info) { return std::string(info.param.name); });

// A first run centres the fan on the primary monitor, whatever lies around it.
TEST_F(MonitorsAndScales, AFirstRunCentresOnThePrimary) {
  UseDesktop(kJustThePrimary, 1);
  Start();
  const float alone_left = head().Left(), alone_top = head().Top();
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(k));
    UseDesktop(kWithAllThree, k);
    sim.files.clear();
    Start();
    EXPECT_EQ(head().Left(), alone_left);
    EXPECT_EQ(head().Top(), alone_top);
  }
}

// The monitors change while the fan runs: it goes wholly onto those that are
// left, by the rule of the start-up, and is saved where it then stands.
struct ChangeCase {
  const char* name;
  const Desktop* before;
  int hei;                       // pole height
  float left, top;               // the head's stored place, twips
  int primary_width, primary_height;  // the primary afterwards, logical pixels
  const Desktop* after;
  float want_left, want_top;     // the head afterwards, twips
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class MonitorsChange : public MonitorsAndScales,
                       public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(MonitorsChange, TheFanGoesOntoTheMonitorsLeftAndIsSavedThereAtEveryScale) {
  const ChangeCase& c = GetParam();
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(k));
    UseDesktop(*c.before, k);
    StoredFanAt({"KUBI/HEI=" + std::to_string(c.hei)}, c.left, c.top);
    Start();
    ASSERT_EQ(head().Left(), c.left);
    const float lift = head().Top() - base().Top();
    sim.ChangeMonitors(c.primary_width * k, c.primary_height * k, OthersAt(*c.after, k));
    sim.AdvanceBy(1);
    EXPECT_EQ(head().Left(), c.want_left);
    EXPECT_EQ(head().Top(), c.want_top);
    // The head still sits on the base.
    EXPECT_EQ(base().Left(), c.want_left + 15);
    EXPECT_EQ(head().Top() - base().Top(), lift);
    ExpectExitSavesHeadAt(c.want_left, c.want_top);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorsChange,
    ::testing::Values(
        // The right monitor switched off: onto the primary's right edge.
        ChangeCase{"right_one_off", &kWithRight, 2, T(1400), T(500), 1024, 768, &kJustThePrimary,
                   15360 - 525, T(500)},
        // ... from its lower part, which the primary does not reach: its corner.
        ChangeCase{"right_one_off_from_below", &kWithRight, 2, T(1400), T(900), 1024, 768,
                   &kJustThePrimary, 15360 - 525, 11520 - 705},
        // With the pole high the head stands 150 twips above the base.
        ChangeCase{"right_one_off_pole_high", &kWithRight, 0, T(1400), T(900), 1024, 768,
                   &kJustThePrimary, 15360 - 525, 11520 - 855},
        // A fan on the primary stays where it is.
        ChangeCase{"right_one_off_fan_on_primary", &kWithRight, 2, T(200), T(300), 1024, 768,
                   &kJustThePrimary, T(200), T(300)},
        // The primary given a smaller size.
        ChangeCase{"primary_smaller", &kJustThePrimary, 2, T(900), T(650), 800, 600,
                   &kJustThePrimary, T(800) - 525, T(600) - 705},
        // The right monitor moved to the left of the primary.
        ChangeCase{"right_one_moved_left", &kWithRight, 2, T(1400), T(500), 1024, 768, &kWithLeft,
                   15360 - 525, T(500)},
        // A monitor plugged in: the fan, on the primary, stays.
        ChangeCase{"one_plugged_in", &kJustThePrimary, 2, T(200), T(300), 1024, 768,
                   &kWithAllThree, T(200), T(300)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonitorsAndScales, TheRemoteGoesOntoTheMonitorsLeftAndIsSavedThere) {
  for (int k : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(k));
    UseDesktop(kWithRight, k);
    StoredFan({"FAN/REMOCON=YES"});
    sim.SettingsText() +=
        "[Location]\r\nLeft=3000\r\nTop=4500\r\n[LocationR]\r\nLeft=" + Twips(T(1800)) +
        "\r\nTop=" + Twips(T(100)) + "\r\n";
    Start();
    ASSERT_EQ(remote().Left(), T(1800));
    const int head_moves = head().move_count();
    sim.ChangeMonitors(1024 * k, 768 * k, {});
    sim.AdvanceBy(1);
    EXPECT_EQ(remote().Left(), 15360 - 300);
    EXPECT_EQ(remote().Top(), T(100));
    // The fan, on the primary, did not move.
    EXPECT_EQ(head().move_count(), head_moves);
    EXPECT_EQ(head().Left(), 3000);
    SaveAndEnd();
    EXPECT_EQ(Ini("LocationR", "Left"), Twips(15360 - 300));
  }
}

// A notice of a change that leaves the fan's monitor alone moves nothing.
TEST_F(MonitorsAndScales, ANoticeThatChangesNothingMovesNothing) {
  UseDesktop(kWithRight, 1);
  StoredFanAt({}, T(1500), T(500));
  Start();
  const int head_moves = head().move_count(), base_moves = base().move_count();
  sim.ChangeMonitors(1024, 768, {{1024, 0, 2304, 1024}});
  sim.AdvanceBy(1);
  EXPECT_EQ(head().move_count(), head_moves);
  EXPECT_EQ(base().move_count(), base_moves);
  EXPECT_EQ(head().Left(), T(1500));
}

}  // namespace
}  // namespace brizel::coretest
