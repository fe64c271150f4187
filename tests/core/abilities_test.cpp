// What the fan does on a window system that cannot do everything: where it
// places windows itself, where staying above is only asked for or cannot be
// had, and where a window is only drawn transparent outside its outline. The
// sim declares each as a test sets it, and then behaves so.
#include "app/topmost.h"
#include "tests/core/fixture.h"
#include "ui/commands.h"

namespace brizel::coretest {
namespace {

using platform::OutlineCut;
using platform::Placement;
using platform::StayingAbove;

// A fan started with the head stored at (3000, 4500) and the remote at
// (1500, 1500), its base dragged 10 pixels right, then ended: where windows
// are placed as asked the places they were left at are saved; where the window
// system places them itself, nothing it reads back is saved over the stored places.
TEST_F(FanTest, PlacesAreSavedOnlyWhereTheWindowSystemPlacesWindowsAsAsked) {
  struct Case {
    Placement placement;
    const char *head_left, *head_top, *remote_left;
  };
  for (const Case c : {Case{Placement::kWhereAsked, "3150", "4500", "1500"},
                       Case{Placement::kNotPlaced, "3000", "4500", "1500"}}) {
    SCOPED_TRACE(static_cast<int>(c.placement));
    sim.abilities.placement = c.placement;
    StoredFan({"FAN/REMOCON=YES"});
    sim.SettingsText() +=
        "[Location]\r\nLeft=3000\r\nTop=4500\r\n[LocationR]\r\nLeft=1500\r\nTop=1500\r\n";
    Start();
    const int drags = sim.drags();
    sim.ScriptDrag({{10, 0}});
    base().MouseDown(platform::kLeftButton);
    ASSERT_EQ(sim.drags(), drags + 1);
    EXPECT_EQ(ExitCodeOf([&] { ui::mend_Click(*app); }), 0);
    EXPECT_EQ(Ini("Location", "Left"), c.head_left);
    EXPECT_EQ(Ini("Location", "Top"), c.head_top);
    EXPECT_EQ(Ini("LocationR", "Left"), c.remote_left);
    EXPECT_EQ(Ini("FAN", "Speed"), "2") << "the other settings are saved either way";
  }
}

// A monitor taken away from under the fan: brought back onto the one left
// where windows go where they are moved; left to the window system where they do not.
TEST_F(FanTest, AFanOffTheMonitorsIsBroughtBackOnlyWhereItCanBePlaced) {
  for (const Placement placement : {Placement::kWhereAsked, Placement::kNotPlaced}) {
    SCOPED_TRACE(static_cast<int>(placement));
    sim.abilities.placement = placement;
    sim.ChangeMonitors(1024, 768, {{1024, 0, 2048, 768}});
    StoredFan({});
    sim.SettingsText() += "[Location]\r\nLeft=22500\r\nTop=4500\r\n";
    Start();
    const int base_moves = base().move_count();
    sim.ChangeMonitors(1024, 768, {});
    sim.ProcessPendingEvents();
    EXPECT_EQ(base().move_count() != base_moves, placement == Placement::kWhereAsked);
  }
}

// Set_TopMost claims a window above only where the window system keeps it
// there; the window shows, and the window system is asked, wherever it can be.
TEST_F(FanTest, TopMostIsClaimedOnlyWhereTheWindowSystemKeepsWindowsAbove) {
  struct Case {
    StayingAbove above;
    int answer;
    bool asked;
  };
  for (const Case c : {Case{StayingAbove::kKept, -1, true}, Case{StayingAbove::kAsked, 0, true},
                       Case{StayingAbove::kNotKept, 0, false}}) {
    SCOPED_TRACE(static_cast<int>(c.above));
    sim.abilities.above = c.above;
    StoredFan({"FAN/REMOCON=YES"});
    Start();
    for (backends::sim::SimWindow* w : {&head(), &base(), &remote()}) {
      EXPECT_TRUE(w->Visible()) << w->title();
      EXPECT_EQ(sim.IsTopMost(*w), c.asked) << w->title();
    }
    ASSERT_FALSE(sim.Stacking().empty());
    EXPECT_EQ(sim.Stacking().back(), &head()) << "the head is shown last, over the base";
    platform::WindowSpec spec;
    auto other = sim.NewWindow(spec);
    EXPECT_EQ(app::Set_TopMost(*app, *other), c.answer);
    EXPECT_TRUE(other->Visible());
  }
}

// A press outside a window's outline: on a cut window the window system hands
// it to what lies beneath, so whatever it hands on is the fan's; where the
// window is only drawn transparent there, the fan leaves it alone. Inside the
// outline a press acts either way.
TEST_F(FanTest, APressOutsideAnOutlineThatIsOnlyDrawnReachesNothing) {
  struct Case {
    OutlineCut outlines;
    bool inside;
    bool acts;
  };
  for (const Case c : {Case{OutlineCut::kCut, false, true}, Case{OutlineCut::kCut, true, true},
                       Case{OutlineCut::kDrawnOnly, false, false},
                       Case{OutlineCut::kDrawnOnly, true, true}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.outlines)) + (c.inside ? " inside" : " outside"));
    sim.abilities.outlines = c.outlines;
    StoredFan({"FAN/REMOCON=YES"});
    Start();
    // The top-left corner lies outside every outline; a point in each
    // window's first rectangle lies inside.
    auto at = [&](int slot, float& x, float& y) {
      const std::int32_t* r = fan().RGN[slot].rect(0);
      x = c.inside ? static_cast<float>(r[0] + r[2]) / 2 : 0;
      y = c.inside ? static_cast<float>(r[1] + r[3]) / 2 : 0;
    };
    float x = 0, y = 0;
    const std::size_t popups = sim.popups().size();
    at(fan().nLastFrame, x, y);
    head().MouseDown(platform::kRightButton, x, y);
    head().MouseUp(platform::kRightButton, x, y);
    EXPECT_EQ(sim.popups().size() - popups, c.acts ? 1u : 0u) << "the head's menu";

    const int drags = sim.drags();
    at(SlotOf(base()), x, y);
    base().MouseDown(platform::kLeftButton, x, y);
    base().MouseUp(platform::kLeftButton, x, y);
    at(SlotOf(remote()), x, y);
    remote().MouseDown(platform::kLeftButton, x, y);
    EXPECT_EQ(sim.drags() - drags, c.acts ? 2 : 0) << "the base's and the remote's drags";

    // The head held by the mouse: only by a press that was taken.
    fan().nKubiSwitch = 0;
    fan().nPos = 6;
    fan().nHold = app::HOLD_NONE;
    at(fan().nLastFrame, x, y);
    head().MouseDown(platform::kLeftButton, x, y);
    head().MouseMove(platform::kLeftButton, x, y);
    EXPECT_EQ(fan().nHold != app::HOLD_NONE, c.acts) << "the head held";
    head().MouseUp(platform::kLeftButton, x, y);
  }
}

}  // namespace
}  // namespace brizel::coretest
