// The command line's requests: help and version are answered before any
// window opens; every other text stays the colour of the run.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/parse.h"

namespace brizel::testing {
namespace {

TEST(CommandLine, HelpAndVersionWhereverTheyStandUnknownOptionsAndColours) {
  using app::Command_Kind;
  // A toolkit that knows "-display" with a value and "-sync" without.
  const app::Toolkit_Option toolkit = [](const std::string& a) {
    return a == "-display" ? 1 : a == "-sync" ? 0 : -1;
  };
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
    EXPECT_EQ(request.option, c.option) << c.text;
  }
}

TEST(CommandLine, ATextBeginsWithANumberAsParseNumberReadsOne) {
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
  EXPECT_EQ(app::Version_Text().rfind("brizel ", 0), 0u);
}

TEST(CommandLine, AnUnknownOptionIsNamedInOneLineBeforeTheUsage) {
  const std::string text = app::Unknown_Option_Text("--bogus", "Settings: x");
  EXPECT_EQ(text.rfind("brizel: unknown option \"--bogus\"\nUsage: ", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.find('\n') + 1), app::Usage_Text("Settings: x"));
}

TEST(CommandLine, TheWarningIsOneLineNamingTheText) {
  const std::string warning = app::Color_Warning("7");
  EXPECT_NE(warning.find("\"7\""), std::string::npos);
  EXPECT_EQ(warning.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace brizel::testing
