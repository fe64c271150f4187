// The real program's menus and its version dialog.
#include "fan_on_x11.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

namespace brizel::x11test {
namespace {

TEST(MainMenu, ItemsAreChosenWithTheLeftButtonOnly) {
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false));
  BrizelRun& run = f.run();
  xcb_window_t menu = 0;
  const Place place = OpenMenu(f, &menu);
  ASSERT_NE(menu, 0u);
  // "終了", the last item, just above the menu's bottom edge.
  const std::string item_x = std::to_string(place.x + 40), item_y = std::to_string(place.y + place.height - 12);
  f.server().Xdotool({"mousemove", item_x, item_y, "click", "3"});
  std::this_thread::sleep_for(300ms);  // time for a wrong choice to take effect
  EXPECT_FALSE(run.WaitForExit(0ms).has_value()) << "a right click chose the item";
  EXPECT_TRUE(f.x().Mapped(menu)) << "a right click on an item closed the menu";
  f.server().Xdotool({"click", "1"});
  const std::optional<int> status = run.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "the left button did not choose the item";
  EXPECT_EQ(*status, 0);
}

// The output of `command` (through the shell) and its status.
std::pair<std::string, int> Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {"", -1};
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  return {out, pclose(pipe)};
}

// "ログイン時に起動", above "バージョン情報": checked, it writes an entry in
// the user's autostart folder that desktop-file-validate accepts and whose
// Exec starts this very program; chosen again, the entry is gone. Nothing
// else lands in the folder.
TEST(MainMenu, TheStartAtLoginWritesAnEntryThatStartsThisProgramAndRemovesIt) {
  const testsupport::TempFolder folder("brizel-autostart");
  const std::string config = folder.String();
  const std::string entry = config + "/autostart/org.example.brizel.desktop";
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(false, {}, std::nullopt, "", false, {{"XDG_CONFIG_HOME", config}}));
  auto choose = [&] {
    xcb_window_t menu = 0;
    OpenMenu(f, &menu);
    ASSERT_NE(menu, 0u);
    f.server().Xdotool({"key", "Up", "Up", "Up", "Return"});
    WaitUntil([&] { return !f.x().Mapped(menu); }, 3s);
  };
  ASSERT_NO_FATAL_FAILURE(choose());
  ASSERT_TRUE(WaitUntil([&] { return std::ifstream(entry).good(); }, 3s)) << "no entry " << entry;
  const auto [verdict, status] = Output("desktop-file-validate '" + entry + "' 2>&1");
  EXPECT_EQ(status, 0) << verdict;
  EXPECT_EQ(verdict, "");
  std::ifstream in(entry);
  std::string exec;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
  }
  const std::string program = f.run().directory() + "/brizel";
  EXPECT_EQ(exec, "\"" + program + "\"");
  // The program as the session would start it, asked for its version.
  const auto [version, version_status] = Output(exec + " --version");
  EXPECT_EQ(version_status, 0);
  EXPECT_EQ(version.rfind("brizel ", 0), 0u) << version;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(config + "/autostart"),
                          std::filesystem::directory_iterator()), 1);

  ASSERT_NO_FATAL_FAILURE(choose());
  EXPECT_TRUE(WaitUntil([&] { return !std::ifstream(entry).good(); }, 3s)) << "the entry stays";
  EXPECT_FALSE(f.run().WaitForExit(0ms).has_value());
}

class VersionDialog : public testing::TestWithParam<WindowManager> {};

TEST_P(VersionDialog, OpensCentredAboveTheFanWithOnlyACloseButtonAndEnterClosesIt) {
  const WindowManager manager = GetParam();
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.Start(manager));
  Display& x = f.x();
  BrizelRun& run = f.run();
  xcb_window_t menu = 0;
  OpenMenu(f, &menu);
  ASSERT_NE(menu, 0u);
  f.server().Xdotool({"key", "Up", "Up", "Return"});  // "バージョン情報", above "終了"
  xcb_window_t dialog = 0;
  ASSERT_TRUE(WaitUntil([&] {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(run.pid()))) {
      if (x.Mapped(w) && x.Title(w) == "バージョン情報") dialog = w;
    }
    return dialog != 0;
  })) << "no version dialog";
  // 3945 x 1125 twips, centred on the 1024 x 768 screen (a window manager
  // may move it by its frame).
  const Place place = x.PlaceOf(dialog);
  EXPECT_EQ(place.width, 263);
  EXPECT_EQ(place.height, 75);
  if (manager == WindowManager::kNone) {
    EXPECT_EQ(place, (Place{380, 346, 263, 75}));
  }
  EXPECT_TRUE(WaitUntil([&] { return Has(x.NetWmState(dialog), "_NET_WM_STATE_SKIP_TASKBAR"); }, 3s));

  // Above the fan, which stands in the middle of the screen too.
  const Fan& fan = f.fan();
  EXPECT_TRUE(WaitUntil([&] {
    const std::ptrdiff_t d = StackIndex(x, dialog);
    return d > StackIndex(x, fan.head) && d > StackIndex(x, fan.base);
  }, 5s)) << "the fan covers the dialog";

  // It may be moved and closed, nothing else: _MOTIF_WM_HINTS functions,
  // then decorations (move 4, close 32; border 2, title 8, menu 16).
  const std::vector<std::uint32_t> motif = x.Values(dialog, "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u);
  EXPECT_EQ(motif[1], 4u | 32u);
  EXPECT_EQ(motif[2], 2u | 8u | 16u);
  if (manager != WindowManager::kNone) {
    std::vector<std::string> actions;
    EXPECT_TRUE(WaitUntil([&] {
      actions = x.AtomNames(dialog, "_NET_WM_ALLOWED_ACTIONS");
      return Has(actions, "_NET_WM_ACTION_CLOSE");
    }, 5s)) << "no close button";
    for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                               "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MINIMIZE",
                               "_NET_WM_ACTION_FULLSCREEN"}) {
      // icewm and xfwm4 offer full screen to every window, whatever it asks
      // (the dialog, made so, comes back to its size at once).
      const bool offered_to_all = manager == WindowManager::kIcewm || manager == WindowManager::kXfwm4;
      if (offered_to_all && std::string(action) == "_NET_WM_ACTION_FULLSCREEN") continue;
      EXPECT_FALSE(Has(actions, action)) << action;
    }
    // Minimised all the same, the modal dialog (which has no taskbar
    // button to bring it back) comes back by itself.
    f.server().Xdotool({"windowminimize", std::to_string(dialog)});
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(WaitUntil([&] { return x.Mapped(dialog); }, 5s)) << "the minimised dialog stays away";
    // The keyboard goes to the dialog again, as it would on a click.
    f.server().Xdotool({"windowactivate", std::to_string(dialog)});
    WaitUntil([&] { return x.InputFocus() == dialog; }, 3s);
  }

  // "OK" is the default button.
  f.server().Xdotool({"key", "Return"});
  EXPECT_TRUE(WaitUntil([&] { return !x.Mapped(dialog); })) << "Enter did not close the dialog";
  EXPECT_FALSE(run.WaitForExit(0ms).has_value()) << "closing the dialog ended the program";
  EXPECT_TRUE(x.Mapped(f.fan().head));
}

// The version dialog whole at every scale: its last label's descenders stay
// clear of the dialog's last rows, which show the dialog's face alone.
class VersionDialogRows : public testing::TestWithParam<int> {};

TEST_P(VersionDialogRows, TheLastLineEndsAboveTheBottomEdge) {
  const int k = GetParam();
  RunningFan f;
  ASSERT_NO_FATAL_FAILURE(f.StartPrepared("1024x768x24", nullptr, k, {"--scale", std::to_string(k)}, {}, ""));
  Display& x = f.x();
  xcb_window_t menu = 0;
  OpenMenu(f, &menu);
  ASSERT_NE(menu, 0u);
  f.server().Xdotool({"key", "Up", "Up", "Return"});  // "バージョン情報"
  xcb_window_t dialog = 0;
  ASSERT_TRUE(WaitUntil([&] {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(f.run().pid()))) {
      if (x.Mapped(w) && x.Title(w) == "バージョン情報") dialog = w;
    }
    return dialog != 0;
  })) << "no version dialog";
  const Place place = x.PlaceOf(dialog);
  ASSERT_EQ(place.height, 75 * k);
  std::vector<std::uint32_t> shot;
  // The text rows: inked below the engraved rule; the last 2k rows: the face alone.
  auto rows = [&](int from, int to) {
    int inked = 0;
    const std::uint32_t face = shot[static_cast<std::size_t>(place.height - 1) * place.width];
    for (int y = from; y < to; ++y) {
      for (int i = 0; i < place.width; ++i) {
        if (shot[static_cast<std::size_t>(y) * place.width + i] != face) ++inked;
      }
    }
    return inked;
  };
  EXPECT_TRUE(WaitUntil([&] {
    shot = x.Screenshot(place.x, place.y, place.width, place.height);
    return shot.size() == static_cast<std::size_t>(place.width * place.height) &&
           rows(61 * k, 73 * k) > 0;
  }, 5s)) << "no text under the rule";
  EXPECT_EQ(rows(73 * k, 75 * k), 0) << "the last line touches the bottom rows";
  f.server().Xdotool({"key", "Return"});
}

INSTANTIATE_TEST_SUITE_P(X11, VersionDialogRows, testing::Values(1, 2),
                         [](const auto& info) { return "Scale" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(X11, VersionDialog,
                         testing::Values(WindowManager::kNone, WindowManager::kOpenbox,
                                         WindowManager::kIcewm, WindowManager::kFluxbox,
                                         WindowManager::kXfwm4),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
}  // namespace brizel::x11test
