// Starting the real program: without a display, its options, and the first run.
#include "fan_on_x11.h"

#include <filesystem>
#include <fstream>
#include <tuple>

namespace brizel::x11test {
namespace {

struct NoDisplayCase {
  const char* name;
  const char* display;  // empty: no DISPLAY at all
  const char* wayland_display;  // WAYLAND_DISPLAY, or empty for none
  const char* says;  // how its one line starts
};

// Test names show the case's name, not its bytes.
void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class WithoutDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(WithoutDisplay, SaysSoInOneLineAndFails) {
  std::vector<std::pair<std::string, std::string>> env;
  if (*GetParam().wayland_display) env.emplace_back("WAYLAND_DISPLAY", GetParam().wayland_display);
  BrizelRun run(GetParam().display, {}, "", env);
  const std::optional<int> status = run.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running without a display";
  EXPECT_NE(*status, 0);
  const std::string errors = run.Errors();
  EXPECT_EQ(errors.rfind(GetParam().says, 0), 0u) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(run.Settings(), "") << "no settings are written without a display";
}

INSTANTIATE_TEST_SUITE_P(X11, WithoutDisplay,
                         testing::Values(NoDisplayCase{"Unset", "", "", "brizel: cannot open the X display"},
                                         NoDisplayCase{"NoServer", ":31999", "", "brizel: cannot open the X display"},
                                         NoDisplayCase{"WaylandWithoutXwayland", "", "wayland-0",
                                                       "brizel: the fan needs X11 or Xwayland"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under a Japanese locale the terminal is answered in Japanese: the usage,
// and the refusal of an unknown option.
TEST(JapaneseLocale, TheCommandLineIsAnsweredInJapanese) {
  for (const auto& [args, out, err] :
       {std::tuple<std::vector<std::string>, std::string, std::string>{{"--help"}, "使い方: brizel", ""},
        {{"--bogus"}, "", "brizel: 知らないオプションです: \"--bogus\"\n使い方: brizel"}}) {
    BrizelRun run("", args, "", {{"LC_ALL", "ja_JP.UTF-8"}});
    ASSERT_TRUE(run.WaitForExit(5s).has_value());
    EXPECT_EQ(run.Output().rfind(out, 0), 0u) << run.Output();
    EXPECT_EQ(run.Errors().rfind(err, 0), 0u) << run.Errors();
  }
}

// A display of 8 bits a pixel (a palette), where nothing of the fan could be
// painted: one line naming its depth, status 1, nothing written; and under a
// Japanese locale that line is Japanese.
TEST(PaletteDisplay, SaysSoInOneLineAndEndsWithOne) {
  XServer server(false, "1280x800x8");
  ASSERT_TRUE(server.ok()) << server.failure();
  for (const auto& [lang, says] :
       {std::pair<std::string, std::string>{"C", "brizel: this display has 8 bits a pixel"},
        {"ja_JP.UTF-8", "brizel: この画面（8 ビット）には扇風機を描けません"}}) {
    BrizelRun run(server.display(), {}, "", {{"LC_ALL", lang}});
    const std::optional<int> status = run.WaitForExit(5s);
    ASSERT_TRUE(status.has_value()) << "the fan runs on a palette display";
    EXPECT_EQ(*status, 1);
    const std::string errors = run.Errors();
    EXPECT_EQ(errors.rfind(says, 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(run.Settings(), "");
  }
}

// Where fontconfig knows no font for Japanese (DejaVu alone here), every
// caption of the menu would be a box: the fan says so once, in a message box
// and in one line, naming the package to install, and runs on.
TEST(NoJapaneseFont, IsSaidOnceNamingWhatToInstall) {
  const testsupport::TempFolder fonts("brizel-fonts");
  const std::string folder = fonts.String();
  const std::string conf = fonts.Path("fonts.conf");
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                         "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>"
                      << folder << "</cachedir></fontconfig>\n";
  XServer server(false);
  ASSERT_TRUE(server.ok()) << server.failure();
  Display x(server.display());
  BrizelRun run(server.display(), {}, "", {{"FONTCONFIG_FILE", conf}, {"LC_ALL", "C"}});
  ASSERT_TRUE(WaitUntil([&] { return MessageBoxOf(x, run.pid()) != 0; })) << run.Errors();
  EXPECT_EQ(AnswerMessageBox(x, server, run.pid()), 1);
  ASSERT_TRUE(WaitForFan(x, run.pid()).has_value()) << "the fan did not come up";
  EXPECT_FALSE(run.WaitForExit(300ms).has_value()) << run.Errors();
  EXPECT_EQ(MessageBoxOf(x, run.pid()), 0u) << "said twice";
  const std::string errors = run.Errors();
  EXPECT_EQ(errors.find("brizel: no font for Japanese"), errors.rfind("brizel: ")) << errors;
  EXPECT_NE(errors.find("fonts-ipaexfont-gothic"), std::string::npos) << errors;
  EXPECT_NE(errors.find("fonts-japanese-gothic"), std::string::npos) << errors;
}

// The command line: help and version wherever they stand, an unknown option
// refused with the usage; none of them opens a window or writes a setting.

struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* out;  // what standard output begins with
  const char* err;  // what standard error begins with
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class Options : public testing::TestWithParam<OptionCase> {};

TEST_P(Options, AreAnsweredWithoutAWindowOrASetting) {
  const OptionCase& c = GetParam();
  XServer server(false);
  ASSERT_TRUE(server.ok()) << "no X server for the test";
  Display x(server.display());
  ASSERT_TRUE(x.ok());
  BrizelRun run(server.display(), c.args);
  const std::optional<int> status = run.WaitForExit(5s);
  ASSERT_TRUE(status.has_value()) << "still running: the fan started";
  EXPECT_EQ(*status, c.status);
  EXPECT_EQ(run.Output().rfind(c.out, 0), 0u) << run.Output();
  EXPECT_EQ(run.Errors().rfind(c.err, 0), 0u) << run.Errors();
  EXPECT_EQ(run.Settings(), "") << "a setting was written";
}

INSTANTIATE_TEST_SUITE_P(
    X11, Options,
    testing::Values(OptionCase{"HelpBeforeANumber", {"--help", "1"}, 0, "Usage: brizel", ""},
                    OptionCase{"HelpAfterTheScale", {"--scale", "2", "--help"}, 0, "Usage: brizel", ""},
                    OptionCase{"HelpAfterANumber", {"2", "-h"}, 0, "Usage: brizel", ""},
                    OptionCase{"VersionBeforeHelp", {"--version", "--help"}, 0, "brizel ", ""},
                    OptionCase{"UnknownOption", {"--bogus"}, 2, "",
                               "brizel: unknown option \"--bogus\"\nUsage: brizel"},
                    OptionCase{"UnknownOptionAfterANumber", {"1", "-x"}, 2, "",
                               "brizel: unknown option \"-x\"\nUsage: brizel"}),
    [](const auto& info) { return std::string(info.param.name); });

class FirstRun : public testing::TestWithParam<bool> {};

TEST_P(FirstRun, CentredOnTopOutOfTheTaskbarAndExitFromTheMenuSaves) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(GetParam()));
  Display& x = f.x();
  BrizelRun& run = f.run();
  const Fan* fan = &f.fan();

  // The eight defaults, in order, from the start-up (the closed remote's
  // place follows them).
  EXPECT_EQ(WithoutCarriageReturns(run.Settings()).rfind(kFirstRunSettings, 0), 0u) << run.Settings();

  // Centred for a 450 x 450 twips window on 1024 x 768, the base at that
  // point and the head seated 1 pixel to its left at the low pole.
  EXPECT_EQ(x.PlaceOf(fan->base), (Place{497, 369, kFanWidth, kFanHeight}));
  EXPECT_EQ(x.PlaceOf(fan->head), (Place{496, 369, kFanWidth, kFanHeight}));
  for (xcb_window_t w : {fan->head, fan->base}) {
    const std::vector<std::string> state = x.NetWmState(w);
    EXPECT_TRUE(Has(state, "_NET_WM_STATE_SKIP_TASKBAR")) << "window " << w;
    EXPECT_TRUE(Has(state, "_NET_WM_STATE_ABOVE")) << "window " << w;
  }
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<xcb_window_t> stack = x.WindowsOf(static_cast<std::uint32_t>(run.pid()));
    return std::find(stack.begin(), stack.end(), fan->head) > std::find(stack.begin(), stack.end(), fan->base);
  }, 3s)) << "the head does not lie above the base";

  // A right click on the head opens the menu with its top-right corner at the cursor.
  int cx = 0, cy = 0;
  ASSERT_TRUE(PointInside(x, fan->head, &cx, &cy));
  f.server().Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
  const xcb_window_t menu = WaitForMenu(x, run.pid());
  ASSERT_NE(menu, 0u) << "no menu opened";
  const Place menu_place = x.PlaceOf(menu);
  EXPECT_EQ(menu_place.x + menu_place.width, cx);
  EXPECT_EQ(menu_place.y, cy);

  // "終了" is the last item: up from nothing selected, then Enter.
  f.server().Xdotool({"key", "Up", "Return"});
  const std::optional<int> status = run.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running after the exit command";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(WithoutCarriageReturns(run.Settings()),
            "[FAN]\nSPEED=2\nPOWER=4\nREMOCON=NO\nCOLOR=0\n"
            "[KUBI]\nSWITCH=1\nSTART=1\nEND=6\nHEI=2\n"
            "[LocationR]\nLeft=-120\nTop=10350\n"
            "[Location]\nLeft=7440\nTop=5535\n")
      << "stderr: " << run.Errors();
}

INSTANTIATE_TEST_SUITE_P(X11, FirstRun, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });

}  // namespace
}  // namespace brizel::x11test
