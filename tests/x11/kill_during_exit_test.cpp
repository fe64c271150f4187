// The real program killed (SIGKILL) at spread moments of its exit's save:
// afterwards the settings file is byte for byte the old one or the new one,
// and the next start leaves no temporary file beside it.
//
// Each step of a save that waits for the disk (fsync, rename) is stretched by
// a library loaded into the test's runs only (slow_save.cpp), so the kills,
// spread over the whole exit, land before, inside and after the save.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "x11_probe.h"
#include "x11_session.h"

#ifndef BRIZEL_SLOW_SAVE
#error "BRIZEL_SLOW_SAVE must name the library that stretches a save"
#endif

namespace brizel::x11test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 120;

// Every key differs from what the exit writes in one of the sections (the
// colour from the command line, the fixed head's recomputed END, the head's
// place pulled onto the screen), and nothing differs from what the start-up
// writes (the closed remote's place), so a start alone changes nothing.
const std::string kOld =
    "; the user's own comment\r\n"
    "[FAN]\r\nSPEED=2\r\nPOWER=4\r\nREMOCON=NO\r\nCOLOR=0\r\n"
    "[KUBI]\r\nSWITCH=1\r\nSTART=1\r\nEND=12\r\nHEI=2\r\n"
    "[LocationR]\r\nLeft=-120\r\nTop=10350\r\n"
    "[Location]\r\nLeft=-3000\r\nTop=3000\r\n";
const std::vector<std::string> kArgs = {"2"};

std::vector<std::string> Temporaries(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename();
    if (name.rfind(".brizel.ini.", 0) == 0) names.push_back(name);
  }
  return names;
}

// The fan's two windows mapped, then a point inside one of their outlines.
bool WaitForFanPoint(Display& x, pid_t pid, int* px, int* py) {
  return WaitUntil([&] {
    int mapped = 0;
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(pid))) {
      if (!x.Mapped(w) || x.OverrideRedirect(w)) continue;
      const std::vector<Rect> shape = x.ShapeRects(w);
      if (shape.empty()) continue;
      ++mapped;
      const Place place = x.PlaceOf(w);
      *px = place.x + (shape[0].left + shape[0].right) / 2;
      *py = place.y + (shape[0].top + shape[0].bottom) / 2;
    }
    return mapped >= 2;
  });
}

bool WaitForMenu(Display& x, pid_t pid) {
  return WaitUntil([&] {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(pid))) {
      if (x.Mapped(w) && x.OverrideRedirect(w) && x.PlaceOf(w).width > 40) return true;
    }
    return false;
  });
}

class KillDuringExit : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok()) << "no X server for the test";
    display_ = std::make_unique<Display>(server_.display());
    ASSERT_TRUE(display_->ok());
    char pattern[] = "/tmp/brizel-kill-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }
  std::string SettingsPath() const { return directory_ + "/brizel.ini"; }

  // Starts the program on the old file and chooses "終了" from its menu;
  // the run and the moment the last key went out. The start must have left
  // no temporary file.
  std::unique_ptr<BrizelRun> StartAndExit(Clock::time_point* sent) {
    std::ofstream(SettingsPath(), std::ios::binary | std::ios::trunc) << kOld;
    auto run = std::make_unique<BrizelRun>(server_.display(), kArgs,
                                           BrizelRun::OwnDirectory{directory_},
                                           std::vector<std::pair<std::string, std::string>>{
                                               {"LD_PRELOAD", BRIZEL_SLOW_SAVE}});
    int cx = 0, cy = 0;
    if (!WaitForFanPoint(*display_, run->pid(), &cx, &cy)) {
      ADD_FAILURE() << "the fan never showed; stderr: " << run->Errors();
      return nullptr;
    }
    const std::vector<std::string> left = Temporaries(directory_);
    EXPECT_TRUE(left.empty()) << "a start left " << left.size() << " temporaries, such as " << left[0];
    server_.Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "3"});
    if (!WaitForMenu(*display_, run->pid())) {
      ADD_FAILURE() << "no menu opened";
      return nullptr;
    }
    server_.Xdotool({"key", "Up"});  // "終了", the last item
    server_.Xdotool({"key", "Return"});
    *sent = Clock::now();
    return run;
  }

  XServer server_{false};
  std::unique_ptr<Display> display_;
  std::string directory_;
};

TEST_F(KillDuringExit, LeavesTheOldFileOrTheNewOneAndTheNextStartNoTemporary) {
  // The new file and how long an exit takes, from clean exits.
  std::string new_file;
  std::vector<double> exit_ms;
  for (int i = 0; i < 3; ++i) {
    Clock::time_point sent;
    std::unique_ptr<BrizelRun> run = StartAndExit(&sent);
    ASSERT_TRUE(run);
    ASSERT_EQ(run->WaitForExit(), 0) << run->Errors();
    exit_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    const std::string file = ReadFile(SettingsPath());
    if (i > 0) ASSERT_EQ(file, new_file) << "two clean exits saved different files";
    new_file = file;
  }
  ASSERT_NE(new_file, kOld);
  std::sort(exit_ms.begin(), exit_ms.end());
  const double span_ms = 1.3 * exit_ms[1];

  int old_files = 0, new_files = 0, inside_save = 0;
  for (int i = 0; i < kKills; ++i) {
    Clock::time_point sent;
    std::unique_ptr<BrizelRun> run = StartAndExit(&sent);
    ASSERT_TRUE(run);
    const auto delay = std::chrono::duration<double, std::milli>(span_ms * (i + 0.5) / kKills);
    std::this_thread::sleep_until(sent + std::chrono::duration_cast<Clock::duration>(delay));
    kill(run->pid(), SIGKILL);
    ASSERT_TRUE(run->WaitForExit().has_value());
    const std::string file = ReadFile(SettingsPath());
    SCOPED_TRACE(testing::Message() << "kill " << i << " at " << delay.count() << " ms");
    if (file == kOld) {
      ++old_files;
      if (!Temporaries(directory_).empty()) ++inside_save;
    } else {
      ASSERT_EQ(file, new_file) << "neither the old file nor the new one";
      ++new_files;
    }
  }
  // The next start (of the next kill, and this one) removes what a kill left.
  Clock::time_point sent;
  std::unique_ptr<BrizelRun> last = StartAndExit(&sent);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->WaitForExit(), 0);
  EXPECT_TRUE(Temporaries(directory_).empty());

  std::cout << "kills over " << span_ms << " ms of exit: " << old_files << " left the old file ("
            << inside_save << " of them inside the save, a temporary beside it), " << new_files
            << " the new one\n";
  // The kills were spread over the save: some before it, some inside, some after.
  EXPECT_GT(old_files, 0);
  EXPECT_GT(inside_save, 0);
  EXPECT_GT(new_files, 0);
}

}  // namespace
}  // namespace brizel::x11test
