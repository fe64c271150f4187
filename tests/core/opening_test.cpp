// The start-up's front on a recording backend: what it answers before
// anything connects, the scale and command line it chooses and tells the
// backend, its warnings, and the ends when the backend cannot open.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backends/sim/sim_platform.h"
#include "startup/run.h"

namespace brizel::coretest {
namespace {

using platform::Told;

// Plays the backend for startup::Open_Front, so that a test can steer each answer and see what was
// asked of it. A test sets sources, connects and opens first, makes the call, then compares the
// returned status and platform with what connected, choice and told recorded. Since told only
// grows, each run takes a fresh object. The platform handed back is the sim member, which lives no
// longer than the opening itself.
class RecordingOpening final : public platform::Opening {
 public:
  platform::ScaleSources sources;
  bool connects = true, opens = true;
  bool connected = false;
  std::optional<platform::RunChoice> choice;
  std::vector<std::pair<std::string, Told>> told;
  backends::sim::SimPlatform sim;

  platform::Language LanguageOf(Told) const override { return platform::Language::kEnglish; }
  void Tell(const std::string& text, Told what) override { told.push_back({text, what}); }
  std::string SettingsWhere(platform::Language) override { return "Settings: here"; }
  int ToolkitOptionValues(const std::string& argument) const override {
    return argument == "-display" ? 1 : -1;
  }
  bool Connect(std::vector<std::string>& arguments) override {
    // Set whatever the outcome: it shows that Connect was called, not that it succeeded.
    connected = true;
    // As a toolkit does: its own option and its value go.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
      // The loop's bound leaves a value after the option, so two elements can go: "-display",
      // ":3", "3" becomes "3". An option standing last, without a value, stays.
      if (arguments[i] == "-display") arguments.erase(arguments.begin() + i, arguments.begin() + i + 2);
    }
    return connects;
  }
  platform::ScaleSources Scales() const override { return sources; }
  platform::Platform* Open(const platform::RunChoice& c) override {
    // Recorded even when opening is refused, so a failed Open can be told from one never reached.
    choice = c;
    sim.command_line = c.command_line;
    return opens ? &sim : nullptr;
  }
};

// The sources in a row are the own variable, the toolkit's factor and the dpi, and the option goes
// before them all. With "2", "4" and 288 the variable decides; an unusable "x" passes on to the 4
// without a warning; a refused --scale=99 leaves it to the dpi, 96 giving 1. The scale follows the
// dpi only where nothing ahead of it decided.
TEST(Opening, TheFrontChoosesTheScaleAndCommandLineOnceAndTellsTheBackend) {
  struct Case {
    const char* name;
    startup::Raw_Command_Line command_line;
    platform::ScaleSources sources;
    int scale;
    bool follows_dpi;
    std::string fan_command_line;
    std::vector<Told> told;
  } cases[] = {
      {"the dpi", startup::Of_Arguments({"2"}), {"", "", 192}, 2, true, "2", {}},
      {"the option", startup::Of_Arguments({"--scale", "3", "1"}), {"2", "4", 96}, 3, false, "1", {}},
      {"a refused option", startup::Of_Arguments({"--scale=99", "1"}), {"", "", 96}, 1, true, "1",
       {Told::kWarning}},
      {"the own variable", startup::Of_Arguments({}), {"2", "4", 288}, 2, false, "", {}},
      {"the toolkit's factor", startup::Of_Arguments({}), {"x", "4", 96}, 4, false, "", {}},
      {"the toolkit's own option", startup::Of_Arguments({"-display", ":3", "3"}), {}, 1, true, "3",
       {}},
      {"a text kept as it is", startup::Of_Text("1  2\t"), {}, 1, true, "1  2\t", {}},
      {"a text less its scale", startup::Of_Text("--scale\t2  3"), {}, 2, false, "3", {}},
      {"no colour", startup::Of_Arguments({"blue"}), {}, 1, true, "blue", {Told::kWarning}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingOpening opening;
    opening.sources = c.sources;
    const startup::Front_Result front = startup::Open_Front(opening, c.command_line);
    EXPECT_FALSE(front.status);
    EXPECT_EQ(front.platform, &opening.sim);
    ASSERT_TRUE(opening.choice);
    EXPECT_EQ(opening.choice->scale, c.scale);
    EXPECT_EQ(opening.choice->scale_follows_dpi, c.follows_dpi);
    EXPECT_EQ(opening.choice->command_line, c.fan_command_line);
    // Only the kinds and their order are compared, so the wording of a warning is free to change.
    std::vector<Told> told;
    for (const auto& [text, what] : opening.told) told.push_back(what);
    EXPECT_EQ(told, c.told);
  }
}

TEST(Opening, AnswersComeBeforeAnythingConnectsAndABackendThatCannotOpenEndsTheRun) {
  {
    RecordingOpening opening;
    const startup::Front_Result front = startup::Open_Front(opening, startup::Of_Text("--help"));
    EXPECT_EQ(front.status, 0);
    EXPECT_FALSE(opening.connected);
    ASSERT_EQ(opening.told.size(), 1u);
    EXPECT_NE(opening.told[0].first.find("Settings: here"), std::string::npos);
    EXPECT_EQ(opening.told[0].second, Told::kAnswer);
  }
  for (const bool connects : {false, true}) {
    SCOPED_TRACE(connects ? "opens not" : "connects not");
    RecordingOpening opening;
    opening.connects = connects;
    opening.opens = false;
    const startup::Front_Result front = startup::Open_Front(opening, startup::Of_Arguments({"2"}));
    EXPECT_EQ(front.status, startup::kNoDisplayStatus);
    EXPECT_EQ(front.platform, nullptr);
    // After a failed Connect, Open must not be called and choice stays empty; after a good one,
    // Open records it before returning null.
    EXPECT_EQ(opening.choice.has_value(), connects);
    EXPECT_TRUE(opening.told.empty()) << "the backend has said why";
  }
}

}  // namespace
}  // namespace brizel::coretest
