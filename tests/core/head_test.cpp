// The head window: placement, mouse, and the close that writes everything.
#include "app/settings.h"
#include "tests/core/fixture.h"
#include "ui/commands.h"

namespace brizel::coretest {
namespace {

struct PlaceCase {
  const char* name;
  const char* left;  // nullptr: key absent
  const char* top;
  int hei;
  float want_head_left, want_head_top;
};

// Test names show the case's name, not its bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class HeadPlacement : public FanTest, public ::testing::WithParamInterface<PlaceCase> {};

// The stored place is the head's; the base stands under it at the seat. Head
// and base both lie wholly on the 1024 x 768 screen (15360 x 11520 twips).
TEST_P(HeadPlacement, StoredOrCentredThenTheWholeFanOnTheScreen) {
  const PlaceCase& c = GetParam();
  std::vector<std::string> changes = {"KUBI/HEI=" + std::to_string(c.hei)};
  if (c.left) changes.push_back(std::string("Location/Left=") + c.left);
  if (c.top) changes.push_back(std::string("Location/Top=") + c.top);
  StoredFan(changes);
  Start();
  EXPECT_EQ(head().Left(), c.want_head_left);
  EXPECT_EQ(head().Top(), c.want_head_top);
  const float lift[3] = {150, 75, 0};
  EXPECT_EQ(base().Left(), c.want_head_left + 15);
  EXPECT_EQ(base().Top(), c.want_head_top + lift[c.hei]);
  for (backends::sim::SimWindow* w : {&head(), &base()}) {
    EXPECT_EQ(w->Width(), 510);
    EXPECT_EQ(w->Height(), 705);
    EXPECT_GE(w->Left(), 0);
    EXPECT_GE(w->Top(), 0);
    EXPECT_LE(w->Left() + w->Width(), 15360);
    EXPECT_LE(w->Top() + w->Height(), 11520);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadPlacement,
    // Centred for a 450 x 450 window: the base at (7455, 5535), the head on it.
    ::testing::Values(PlaceCase{"centred", nullptr, nullptr, 2, 7440, 5535},
                      PlaceCase{"centred_high", nullptr, nullptr, 0, 7440, 5385},
                      PlaceCase{"stored", "3000", "4500", 2, 3000, 4500},
                      PlaceCase{"stored_high", "3000", "4500", 0, 3000, 4500},
                      PlaceCase{"stored_mid", "3000", "4500", 1, 3000, 4500},
                      // The base's right edge at the screen's: 15360 - 15 - 510.
                      PlaceCase{"beyond_right", "99999", "150", 2, 14835, 150},
                      // The base's bottom edge at the screen's: 11520 - lift - 705.
                      PlaceCase{"beyond_bottom", "150", "99999", 2, 150, 10815},
                      PlaceCase{"beyond_bottom_mid", "150", "99999", 1, 150, 10740},
                      PlaceCase{"beyond_bottom_high", "150", "99999", 0, 150, 10665},
                      PlaceCase{"beyond_left_and_top", "-15000", "-15000", 0, 0, 0},
                      PlaceCase{"negative", "-15", "-15", 2, 0, 0},
                      PlaceCase{"only_left", "3000", nullptr, 2, 7440, 5535},
                      PlaceCase{"empty_top", "3000", "", 2, 7440, 5535},
                      PlaceCase{"letters", "abc", "abc", 2, 0, 0},
                      PlaceCase{"second_monitor", "20000", "3000", 2, 14835, 3000},
                      PlaceCase{"at_the_corner", "14835", "10665", 0, 14835, 10665}),
    [](const auto& info) { return std::string(info.param.name); });

// Start, exit, start, exit: the file stays as the first exit wrote it and
// the fan stands where it stood, at every pole height, from a first run's
// centring and from a place at the screen's edge alike.
TEST_F(FanTest, StartAndExitLeaveTheFileAndTheFanAsTheyWere) {
  struct Case {
    int hei;
    const char* location;  // empty: none stored
  };
  for (const Case c : {Case{0, ""}, Case{1, ""}, Case{2, ""}, Case{0, "Left=3000\r\nTop=3000"},
                       Case{1, "Left=3000\r\nTop=3000"}, Case{2, "Left=3000\r\nTop=3000"},
                       Case{0, "Left=14835\r\nTop=0"}, Case{2, "Left=0\r\nTop=10815"}}) {
    SCOPED_TRACE(::testing::Message() << "HEI " << c.hei << " " << c.location);
    sim.files.clear();
    StoredFan({"KUBI/HEI=" + std::to_string(c.hei)});
    if (*c.location) sim.SettingsText() += std::string("[Location]\r\n") + c.location + "\r\n";
    Start();
    EXPECT_EQ(ExitCodeOf([&] { ui::mend_Click(*app); }), 0);
    const std::string after_first = sim.SettingsText();
    const float head_left = head().Left(), head_top = head().Top();
    const float base_left = base().Left(), base_top = base().Top();
    for (int run = 2; run <= 3; ++run) {
      Start();
      EXPECT_EQ(head().Left(), head_left);
      EXPECT_EQ(head().Top(), head_top);
      EXPECT_EQ(base().Left(), base_left);
      EXPECT_EQ(base().Top(), base_top);
      EXPECT_EQ(ExitCodeOf([&] { ui::mend_Click(*app); }), 0);
      EXPECT_EQ(sim.SettingsText(), after_first) << "run " << run;
    }
  }
}

TEST_F(FanTest, ARightReleaseOnTheHeadOpensTheMainMenuAtTheCursor) {
  Start();
  head().MouseUp(platform::kLeftButton);
  EXPECT_TRUE(sim.popups().empty());
  head().MouseUp(platform::kRightButton);
  ASSERT_EQ(sim.popups().size(), 1u);
  EXPECT_EQ(sim.popups()[0].root, &menus()[ui::kMpop]);
  EXPECT_EQ(sim.popups()[0].owner, &head());
  base().MouseUp(platform::kRightButton);
  ASSERT_EQ(sim.popups().size(), 2u);
  EXPECT_EQ(sim.popups()[1].owner, &base());
  base().MouseDown(platform::kRightButton);  // a right press does nothing
  EXPECT_EQ(sim.popups().size(), 2u);
  EXPECT_EQ(sim.drags(), 0);
}

// With the power on no lamp was set after start-up closed the remote, so
// there is no remote to close and its place is not written again.
TEST_F(FanTest, ExitWritesTheTenKeysInOneSaveAndEnds) {
  StoredFan({"FAN/SPEED=1", "FAN/POWER=0", "FAN/COLOR=3", "KUBI/SWITCH=0", "KUBI/END=96",
             "KUBI/HEI=1"});
  Start();
  sim.AdvanceBy(1000);
  sim.writes.clear();
  sim.saves.clear();
  sim.ChooseInNextPopup(ui::kMend);
  const int code = ExitCodeOf([&] { head().MouseUp(platform::kRightButton); });
  EXPECT_EQ(code, 0);
  const std::string left = app::Position_Text(head().Left());
  const std::string top = app::Position_Text(head().Top());
  EXPECT_EQ(sim.writes, WritesOf({"1", "0", "NO", "3", "0", "1", "96", "1", left, top}));
  EXPECT_EQ(sim.saves, std::vector<std::vector<std::string>>{sim.writes}) << "not one save";
  EXPECT_FALSE(head().Visible());
  // The base's procedure was given back first; its own close never ran.
  EXPECT_EQ(base().move_listener(), nullptr);
  EXPECT_TRUE(base().Visible());
  EXPECT_FALSE(app->RimoLoaded());
}

TEST_F(FanTest, AfterALampUpdateExitClosesTheHiddenRemoteAndKeepsItsStoredPlace) {
  Start();  // power off: the power-off path set the lamps after the remote closed
  ASSERT_TRUE(app->RimoLoaded());
  // The first run stored the initial place, there being none.
  EXPECT_EQ(Ini("LocationR", "Left"), "-120");
  EXPECT_EQ(Ini("LocationR", "Top"), "10350");
  sim.writes.clear();
  sim.saves.clear();
  EXPECT_EQ(ExitCodeOf([&] { ui::mend_Click(*app); }), 0);
  EXPECT_FALSE(app->RimoLoaded());
  // A remote that never stood on the screen writes no place over the stored one.
  EXPECT_EQ(sim.writes.size(), 10u);
  EXPECT_EQ(sim.saves, std::vector<std::vector<std::string>>{sim.writes});
}

TEST_F(FanTest, ARunWithTheRemoteOffLeavesWhereTheUserLeftIt) {
  StoredFan({});
  sim.SettingsText() += "[LocationR]\r\nLeft=4500\r\nTop=3000\r\n";
  Start();
  EXPECT_EQ(ExitCodeOf([&] { ui::mend_Click(*app); }), 0);
  EXPECT_EQ(Ini("LocationR", "Left"), "4500");
  EXPECT_EQ(Ini("LocationR", "Top"), "3000");
}

// A place between two pixels, and a place at scale 2 on an odd pixel: what a
// start and an exit with nothing moved write back is what was read.
TEST_F(FanTest, AnUnmovedPlaceIsWrittenBackExactlyAsItWasRead) {
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE(k);
    sim.scale = k;
    StoredFan({"KUBI/HEI=0"});
    sim.SettingsText() += "[Location]\r\nLeft=1001\r\nTop=1000\r\n";
    Start();
    EXPECT_EQ(ExitCodeOf([&] { ui::mend_Click(*app); }), 0);
    EXPECT_EQ(Ini("Location", "Left"), "1001");
    EXPECT_EQ(Ini("Location", "Top"), "1000");
  }
}

// Dragged by an odd number of pixels at scale 2: the place is saved in whole
// twips that bring the next start back to the same pixels.
TEST_F(FanTest, ADraggedPlaceIsSavedInWholeTwipsOnTheSamePixel) {
  sim.scale = 2;
  StoredFan({});
  sim.SettingsText() += "[Location]\r\nLeft=3000\r\nTop=1500\r\n";
  Start();
  sim.ScriptDrag({{1, 1}});
  base().MouseDown(platform::kLeftButton);
  const int head_x = head().left_px(), head_y = head().top_px();
  EXPECT_EQ(ExitCodeOf([&] { ui::mend_Click(*app); }), 0);
  const std::string left = Ini("Location", "Left"), top = Ini("Location", "Top");
  EXPECT_EQ(left.find_first_not_of("-0123456789"), std::string::npos) << left;
  EXPECT_EQ(top.find_first_not_of("-0123456789"), std::string::npos) << top;
  Start();
  EXPECT_EQ(head().left_px(), head_x);
  EXPECT_EQ(head().top_px(), head_y);
}

TEST_F(FanTest, ExitFromTheRemotesMenuIsTheSame) {
  StoredFan({"FAN/REMOCON=YES"});
  Start();
  remote().Move(4500, 3000);
  sim.writes.clear();
  sim.saves.clear();
  sim.ChooseInNextPopup(ui::kMremoend);
  EXPECT_EQ(ExitCodeOf([&] { remote().MouseDown(platform::kRightButton); }), 0);
  ASSERT_EQ(sim.writes.size(), 12u);
  EXPECT_EQ(sim.saves, std::vector<std::vector<std::string>>{sim.writes});
  EXPECT_EQ(sim.writes[0], "FAN/SPEED=2");
  EXPECT_EQ(sim.writes[10], "LocationR/Left=4500");
  EXPECT_EQ(sim.writes[11], "LocationR/Top=3000");
}

}  // namespace
}  // namespace brizel::coretest
