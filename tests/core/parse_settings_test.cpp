// Text to numbers, numbers to text, and the settings file's location and reads.
#include <cmath>

#include "app/parse.h"
#include "app/settings.h"
#include "tests/core/fixture.h"

namespace brizel::coretest {
namespace {

TEST(ParseLong, ReadsTheNumberTheTextBeginsWith) {
  struct Case {
    const char* text;
    double number;
    std::int32_t rounded;
  };
  const Case cases[] = {
      {"", 0, 0},           {"abc", 0, 0},        {"12", 12, 12},       {"-120", -120, -120},
      {"+7", 7, 7},         {"  42", 42, 42},     {"2.5", 2.5, 2},      {"3.5", 3.5, 4},
      {"-2.5", -2.5, -2},   {"0.5", 0.5, 0},      {"1.5", 1.5, 2},      {"12abc", 12, 12},
      {"7 8", 7, 7},        {".5", 0.5, 0},       {"5.", 5, 5},         {"-", 0, 0},
      {"1e5", 1, 1},        {"0x10", 0, 0},       {"\t3", 0, 0},        {"-0", 0, 0},
      {"2147483647", 2147483647.0, 2147483647},
      {"-2147483648", -2147483648.0, INT32_MIN},
      {"99999999999999", 99999999999999.0, INT32_MAX},
      {"-99999999999999", -99999999999999.0, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(app::Parse_Number(c.text), c.number);
    EXPECT_EQ(app::Parse_Long(c.text), c.rounded);
  }
  EXPECT_EQ(app::Parse_Long(std::string(400, '9')), INT32_MAX);
  EXPECT_EQ(app::Parse_Long("-" + std::string(400, '9')), INT32_MIN);
}

// A number too small for a double is 0 (the sign kept), not infinity; one
// with a whole part too large is still infinity.
TEST(ParseLong, TinyNumbersAreZero) {
  const std::string tiny = "0." + std::string(400, '0') + "1";
  for (const std::string& text : {tiny, "+" + tiny, "  " + tiny + "xyz", "." + std::string(400, '0') + "7"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(app::Parse_Number(text), 0.0);
    EXPECT_FALSE(std::signbit(app::Parse_Number(text)));
    EXPECT_EQ(app::Parse_Long(text), 0);
  }
  EXPECT_EQ(app::Parse_Number("-" + tiny), 0.0);
  EXPECT_TRUE(std::signbit(app::Parse_Number("-" + tiny)));
  EXPECT_EQ(app::Parse_Long("-" + tiny), 0);
  EXPECT_EQ(app::Parse_Number("1" + std::string(400, '0') + "." + std::string(400, '0') + "1"),
            HUGE_VAL);
}

// SPEED and Left of such a text read as 0: the fastest speed, the left edge.
TEST_F(FanTest, ATinySpeedAndPlaceReadAsZero) {
  const std::string tiny = "0." + std::string(400, '0') + "1";
  StoredFan({"FAN/SPEED=" + tiny, "FAN/POWER=0", "Location/Left=" + tiny, "Location/Top=3000"});
  Start();
  EXPECT_EQ(fan().nSpeed, 0);
  EXPECT_EQ(fan().nPower, 0);
  // At the left edge (the head seated within a pixel of it), not the right.
  EXPECT_LE(std::fabs(head().Left()), 15.0f);
}

// The writing calls say whether the write was made.
TEST_F(FanTest, PutIniAndASaveReturnWhetherTheWriteWasMade) {
  app = std::make_unique<ui::Forms>(sim);
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused);
    sim.refuse_writes = refused;
    EXPECT_EQ(app::Put_Ini(*app, "FAN", "SPEED", "1"), !refused);
    app::Ini_Batch save(*app);
    EXPECT_TRUE(app::Put_Ini(*app, "FAN", "POWER", "0")) << "gathered, not yet made";
    EXPECT_EQ(save.Save(), !refused);
    EXPECT_TRUE(save.Save()) << "a batch saves once";
  }
}

TEST(PositionText, PlacesAreWrittenAsWholeTwips) {
  EXPECT_EQ(app::Position_Text(7455), "7455");
  EXPECT_EQ(app::Position_Text(-120), "-120");
  EXPECT_EQ(app::Position_Text(0), "0");
  EXPECT_EQ(app::Position_Text(10350), "10350");
  // A fraction to the nearest whole twips, a half to the even one.
  EXPECT_EQ(app::Position_Text(7.5f), "8");
  EXPECT_EQ(app::Position_Text(7462.5f), "7462");
  EXPECT_EQ(app::Position_Text(-3652.5f), "-3652");
  EXPECT_EQ(app::Position_Text(4000.4f), "4000");
  EXPECT_EQ(app::Integer_Text(-7), "-7");
}

TEST_F(FanTest, TheSettingsFileIsBesideTheExecutableAndBearsItsName) {
  app = std::make_unique<ui::Forms>(sim);
  sim.exe_directory = "D:\\Tools";
  sim.exe_name = "fan";
  EXPECT_EQ(app::Ini_Path(*app), "D:\\Tools\\fan.ini");
  sim.exe_directory = "D:\\";  // the root of a drive already ends in one
  EXPECT_EQ(app::Ini_Path(*app), "D:\\fan.ini");
  sim.exe_directory = "/opt/brizel";
  sim.path_separator = '/';
  sim.exe_name = "brizel";
  EXPECT_EQ(app::Ini_Path(*app), "/opt/brizel/brizel.ini");
}

TEST_F(FanTest, GetIniTrimsSpacesOnlyAndReadsAtMost510Characters) {
  app = std::make_unique<ui::Forms>(sim);
  Settings({"[FAN]", "A=  padded  ", "B=     ", "C=\ttab\t", "D=" + std::string(600, 'x'),
            "E=-15"});
  EXPECT_EQ(app::Get_Ini(*app, "FAN", "A"), "padded");
  EXPECT_EQ(app::Get_Ini(*app, "FAN", "B"), "");
  EXPECT_EQ(app::Get_Ini(*app, "FAN", "C"), "\ttab\t");
  EXPECT_EQ(app::Get_Ini(*app, "FAN", "D"), std::string(510, 'x'));
  EXPECT_EQ(app::Get_Ini(*app, "FAN", "E"), "-15");
  EXPECT_EQ(app::Get_Ini(*app, "FAN", "missing"), "");
  EXPECT_EQ(app::Get_Ini(*app, "NOPE", "A"), "");
  sim.files.clear();
  EXPECT_EQ(app::Get_Ini(*app, "FAN", "A"), "");
}

}  // namespace
}  // namespace brizel::coretest
