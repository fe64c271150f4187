// The command line's requests: help and version are answered before any
// window opens; every other text stays the colour of the run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/parse.h"
#include "startup/command_front.h"

namespace brizel::coretest {
namespace {

TEST(CommandLine, HelpAndVersionWhereverTheyStandUnknownOptionsAndColours) {
  using app::Command_Kind;
  // A toolkit that knows "-display" with a value and "-sync" without.
  const app::Toolkit_Option toolkit = [](const std::string& a) {
    // The result is how many words the option takes after itself, and -1 means the toolkit does
    // not know it. So in "-display :1 -sync 2" the ":1" is swallowed and only "2" is left as the
    // colour.
    return a == "-display" ? 1 : a == "-sync" ? 0 : -1;
  };
  // The rows fix an order of precedence: help or version wins over an unknown option even when it
  // comes later ("--bogus --version"), and between those two the first one stands. A word after
  // "--scale" is its value whatever it looks like, so "--scale -x" runs while "2 -x" is refused. A
  // leading minus alone does not make an option: "-1", "-.5" and "-" all run.
  const struct {
    const char* text;
    Command_Kind kind;
    const char* option;
  } cases[] = {
      {"--help", Command_Kind::kHelp, ""},
      {"-h", Command_Kind::kHelp, ""},
      {"  --help ", Command_Kind::kHelp, ""},
      {"--version", Command_Kind::kVersion, ""},
      {"--help 1", Command_Kind::kHelp, ""},
      {"2 --help", Command_Kind::kHelp, ""},
      {"--scale 2 --help", Command_Kind::kHelp, ""},
      {"--version --help", Command_Kind::kVersion, ""},
      {"--bogus --version", Command_Kind::kVersion, ""},
      {"", Command_Kind::kRun, ""},
      {"2", Command_Kind::kRun, ""},
      {"-1", Command_Kind::kRun, ""},
      {"-.5", Command_Kind::kRun, ""},
      {"abc", Command_Kind::kRun, ""},
      {"-", Command_Kind::kRun, ""},
      {"--scale 3 1", Command_Kind::kRun, ""},
      {"--scale=2 1", Command_Kind::kRun, ""},
      {"--scale -x", Command_Kind::kRun, ""},
      {"-display :1 -sync 2", Command_Kind::kRun, ""},
      {"--bogus", Command_Kind::kUnknownOption, "--bogus"},
      {"2 -x", Command_Kind::kUnknownOption, "-x"},
      {"-H", Command_Kind::kUnknownOption, "-H"},
      {"--versions", Command_Kind::kUnknownOption, "--versions"},
      {"-v", Command_Kind::kUnknownOption, "-v"},
      {"-sync -sync -bogus", Command_Kind::kUnknownOption, "-bogus"},
  };
  for (const auto& c : cases) {
    const app::Command_Request request = app::Read_Request(app::Split_Words(c.text), toolkit);
    EXPECT_EQ(request.kind, c.kind) << c.text;
    // Only a refused request names an option; for the other kinds it must stay empty.
    EXPECT_EQ(request.option, c.option) << c.text;
  }
}

TEST(CommandLine, ATextBeginsWithANumberAsParseNumberReadsOne) {
  // Leading spaces are skipped but a tab is not, and text after the number does no harm ("+2x"). A
  // sign or a point needs a digit with it.
  const struct {
    const char* text;
    bool number;
  } cases[] = {{"0", true},   {"  3", true}, {"-1", true}, {"+2x", true}, {".5", true},
               {"-.5", true}, {"7.", true},  {"", false},  {"x1", false}, {".", false},
               {"-", false},  {"+.", false}, {"\t1", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(app::Begins_With_Number(c.text), c.number) << '"' << c.text << '"';
    // Whatever holds no number reads as 0.
    if (!c.number) {
      EXPECT_EQ(app::Parse_Number(c.text), 0.0) << c.text;
    }
  }
}

TEST(CommandLine, TheUsageNamesTheColoursTheOptionsAndTheSettingsFile) {
  const std::string usage = app::Usage_Text("Settings: /opt/fan/brizel.ini");
  for (const char* part : {"0 Basic", "1 Pink", "2 Green", "3 Yellow", "--help", "-h", "--scale N",
                           "--version", "Settings: /opt/fan/brizel.ini\n"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(app::Version_Text().rfind("brizel ", 0), 0u);
}

TEST(CommandLine, AnUnknownOptionIsNamedInOneLineBeforeTheUsage) {
  const std::string text = app::Unknown_Option_Text("--bogus", "Settings: x");
  EXPECT_EQ(text.rfind("brizel: unknown option \"--bogus\"\nUsage: ", 0), 0u) << text;
  // Everything after the first line must equal the usage text exactly, so the refusal cannot drift
  // from what help shows.
  EXPECT_EQ(text.substr(text.find('\n') + 1), app::Usage_Text("Settings: x"));
}

TEST(CommandLine, TheWarningIsOneLineNamingTheText) {
  const std::string warning = app::Color_Warning("7");
  EXPECT_NE(warning.find("\"7\""), std::string::npos);
  EXPECT_EQ(warning.find('\n'), std::string::npos);
}


// The front both programs answer the command line with: what it tells, as
// what, and the exit status, or that the fan runs.
TEST(CommandFront, AnswersHelpVersionAndUnknownOptionsAndLetsTheFanRunOtherwise) {
  using startup::Told;
  // A status means the program ends with it; nullopt means the fan runs. An empty says marks the
  // case where nothing may be told, and its told value is then never compared.
  struct Case {
    std::vector<std::string> arguments;
    std::optional<int> status;
    Told told;
    std::string says;
  } cases[] = {
      {{"--help"}, 0, Told::kAnswer, "Settings: here"},
      {{"2", "--version"}, 0, Told::kAnswer, "brizel "},
      {{"--bogus"}, app::kUsageStatus, Told::kRefusal, "--bogus"},
      {{"2"}, std::nullopt, Told::kAnswer, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    std::vector<std::pair<std::string, Told>> said;
    const startup::Say say = [&](const std::string& text, Told what) { said.push_back({text, what}); };
    EXPECT_EQ(startup::Answer_Request(app::Read_Request(c.arguments), "Settings: here", say), c.status);
    if (c.says.empty()) {
      EXPECT_TRUE(said.empty());
      continue;
    }
    // Must hold before said[0] is read below, and it also rules out an answer given in several
    // pieces.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].first.find(c.says), std::string::npos) << said[0].first;
    EXPECT_EQ(said[0].second, c.told);
    EXPECT_EQ(said[0].first.back(), '\n');
  }
  std::vector<Told> warned;
  const startup::Say note = [&](const std::string&, Told what) { warned.push_back(what); };
  startup::Warn_Of_Colour("2", note);
  EXPECT_TRUE(warned.empty()) << "a colour of 0..3 gives no word";
  startup::Warn_Of_Colour("blue", note);
  // Comparing the whole list shows that "blue" gave exactly one message and that it was a warning.
  EXPECT_EQ(warned, std::vector<Told>{Told::kWarning});
}
}  // namespace
}  // namespace brizel::coretest
