// Ends that come from the session, not from the exit items: each saves
// exactly what the exit saves and ends the fan, once.
#include "app/settings.h"
#include "tests/core/fixture.h"
#include "ui/commands.h"

namespace brizel::coretest {
namespace {

// A fan moved, recoloured and given the remote, so that every write counts.
class SessionTest : public FanTest {
 protected:
  void StartAndChange() {
    StoredFan({"KUBI/HEI=1"});
    Start();
    sim.ScriptDrag({{-30, 12}});
    base().MouseDown(platform::kLeftButton);
    ui::COL_Click(*app, 3);
    ui::rimoon_Click(*app);
    remote().Move(1500, 1500);
  }
  // What the exit items write for the fan as it stands now.
  std::vector<std::string> ExitWrites() {
    const std::string left = app::Position_Text(head().Left());
    const std::string top = app::Position_Text(head().Top());
    return WritesOf({"2", "4", "YES", "3", "1", "1", "6", "1", left, top, "1500", "1500"});
  }
};

TEST_F(SessionTest, AnEndRequestSavesWhatTheExitSavesAndEndsOnce) {
  StartAndChange();
  const std::vector<std::string> want = ExitWrites();
  sim.writes.clear();
  sim.saves.clear();
  sim.RequestEnd(0);
  sim.RequestEnd(0);  // a second signal on the heels of the first
  EXPECT_EQ(ExitCodeOf([&] { sim.ProcessPendingEvents(); }), 0);
  EXPECT_EQ(sim.writes, want);
  EXPECT_EQ(sim.saves, std::vector<std::vector<std::string>>{want}) << "not one save";
  EXPECT_EQ(base().move_listener(), nullptr);
  // The second request, or an exit item chosen now, starts no second save.
  sim.writes.clear();
  sim.ProcessPendingEvents();
  ui::mend_Click(*app);
  EXPECT_TRUE(sim.writes.empty());
}

TEST_F(SessionTest, TheEndKeepsTheCodeItIsGiven) {
  Start();
  sim.RequestEnd(1);  // the window system has gone
  EXPECT_EQ(ExitCodeOf([&] { sim.ProcessPendingEvents(); }), 1);
}

// A session manager's save: the same writes, and the fan runs on.
TEST_F(SessionTest, ASaveRequestWritesWhatTheExitWritesAndTheFanGoesOn) {
  StartAndChange();
  const std::vector<std::string> want = ExitWrites();
  sim.writes.clear();
  sim.saves.clear();
  sim.RequestSave();
  sim.ProcessPendingEvents();
  EXPECT_EQ(sim.writes, want);
  EXPECT_EQ(sim.saves, std::vector<std::vector<std::string>>{want}) << "not one save";
  EXPECT_TRUE(head().Visible());
  EXPECT_TRUE(remote().Visible());
  EXPECT_NE(base().move_listener(), nullptr);
  sim.writes.clear();
  EXPECT_EQ(ExitCodeOf([&] { ui::mend_Click(*app); }), 0);
  EXPECT_EQ(sim.writes, want);
}

// A request that comes while the fan is starting waits until it stands: the
// place saved is where the fan is, not where its windows were created.
TEST_F(SessionTest, ARequestDuringStartUpWaitsForTheFanToStand) {
  StoredFan({});
  sim.SettingsText() += "[Location]\r\nLeft=3000\r\nTop=4500\r\n";
  sim.RequestEnd(0);
  EXPECT_EQ(ExitCodeOf([&] { Start(); }), 0);
  EXPECT_EQ(Ini("Location", "Left"), "3000");
  EXPECT_EQ(Ini("Location", "Top"), "4500");
  EXPECT_EQ(Ini("KUBI", "END"), "6");
}

}  // namespace
}  // namespace brizel::coretest
