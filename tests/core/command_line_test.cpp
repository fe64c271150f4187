// The command line's requests: help and version are answered before any
// window opens; every other text stays the colour of the run.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/parse.h"

namespace brizel::testing {
namespace {

TEST(CommandLine, HelpAndVersionAloneAreRequestsAndAnythingElseIsAColour) {
  using app::Command_Request;
  const struct {
    const char* text;
    Command_Request request;
  } cases[] = {
      {"--help", Command_Request::kHelp},    {"-h", Command_Request::kHelp},
      {"  --help ", Command_Request::kHelp}, {"--version", Command_Request::kVersion},
      {"", Command_Request::kRun},           {"2", Command_Request::kRun},
      {"--help 2", Command_Request::kRun},   {"-H", Command_Request::kRun},
      {"--versions", Command_Request::kRun}, {"-v", Command_Request::kRun},
  };
  for (const auto& c : cases) EXPECT_EQ(app::Read_Request(c.text), c.request) << c.text;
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

TEST(CommandLine, TheWarningIsOneLineNamingTheText) {
  const std::string warning = app::Color_Warning("7");
  EXPECT_NE(warning.find("\"7\""), std::string::npos);
  EXPECT_EQ(warning.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace brizel::testing
