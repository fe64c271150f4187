// The settings file of the real program under Xvfb: files as editors and
// accidents leave them, and the program killed (SIGKILL) at spread moments of
// its exit's save, after which the file is byte for byte the old one or the
// new one, and the next start leaves no temporary file beside it.
//
// For the kills, each step of a save that waits for the disk (fsync, rename) is stretched by
// a library loaded into the test's runs only (slow_save.cpp), so the kills,
// spread over the whole exit, land before, inside and after the save.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "message_box.h"
#include "platform/settings_store.h"
#include "x11_probe.h"
#include "x11_session.h"

#ifndef BRIZEL_SLOW_SAVE
#error "BRIZEL_SLOW_SAVE must name the library that stretches a save"
#endif
#ifndef BRIZEL_FULL_DISK
#error "BRIZEL_FULL_DISK must name the library that fills the disk"
#endif

namespace brizel::x11test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Environment = std::vector<std::pair<std::string, std::string>>;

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
bool WaitForFanPoint(Display& x, pid_t pid, int* px, int* py,
                     std::chrono::milliseconds deadline = 10s) {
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
  }, deadline);
}

bool WaitForMenu(Display& x, pid_t pid) {
  return WaitUntil([&] {
    for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(pid))) {
      if (x.Mapped(w) && x.OverrideRedirect(w) && x.PlaceOf(w).width > 40) return true;
    }
    return false;
  });
}

class SettingsOnDesktop : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok()) << "no X server for the test";
    display_ = std::make_unique<Display>(server_.display());
    ASSERT_TRUE(display_->ok());
  }
  std::string SettingsPath() const { return directory_ + "/brizel.ini"; }

  // Starts the program on `settings` and chooses "終了" from its menu; the
  // run and the moment the last key went out. The start must have left no
  // temporary file.
  std::unique_ptr<BrizelRun> StartAndExit(const std::string& settings,
                                          const std::vector<std::string>& args,
                                          const Environment& env, Clock::time_point* sent) {
    testsupport::WriteWholeFile(SettingsPath(), settings);
    return StartAndExitAsItIs(args, env, sent);
  }
  // The same with the settings file (or what stands in its place) as the
  // caller left it.
  std::unique_ptr<BrizelRun> StartAndExitAsItIs(const std::vector<std::string>& args,
                                                const Environment& env, Clock::time_point* sent) {
    auto run = std::make_unique<BrizelRun>(server_.display(), args,
                                           BrizelRun::OwnDirectory{directory_}, env);
    int cx = 0, cy = 0;
    // What the start says in a message box stands before the fan until it is answered.
    boxes_ = 0;
    if (!WaitUntil([&] {
          boxes_ += AnswerMessageBox(*display_, server_, run->pid());
          return WaitForFanPoint(*display_, run->pid(), &cx, &cy, 100ms);
        })) {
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

  // The end of `run`, each message box it shows meanwhile answered.
  std::optional<int> ExitAnsweringBoxes(BrizelRun& run) {
    std::optional<int> status;
    WaitUntil([&] {
      boxes_ += AnswerMessageBox(*display_, server_, run.pid());
      status = run.WaitForExit(50ms);
      return status.has_value();
    });
    return status;
  }

  XServer server_{false};
  std::unique_ptr<Display> display_;
  const testsupport::TempFolder folder_{"brizel-kill"};
  std::string directory_ = folder_.String();
  int boxes_ = 0;  // the message boxes of the last run, answered
};

using KillDuringExit = SettingsOnDesktop;

TEST_F(KillDuringExit, LeavesTheOldFileOrTheNewOneAndTheNextStartNoTemporary) {
  const Environment slow_save = {{"LD_PRELOAD", BRIZEL_SLOW_SAVE}};
  // The new file and how long an exit takes, from clean exits.
  std::string new_file;
  std::vector<double> exit_ms;
  for (int i = 0; i < 3; ++i) {
    Clock::time_point sent;
    std::unique_ptr<BrizelRun> run = StartAndExit(kOld, kArgs, slow_save, &sent);
    ASSERT_TRUE(run);
    ASSERT_EQ(run->WaitForExit(), 0) << run->Errors();
    exit_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    const std::string file = WholeFileOrEmpty(SettingsPath());
    if (i > 0) {
      ASSERT_EQ(file, new_file) << "two clean exits saved different files";
    }
    new_file = file;
  }
  ASSERT_NE(new_file, kOld);
  std::sort(exit_ms.begin(), exit_ms.end());
  const double span_ms = 1.3 * exit_ms[1];

  int old_files = 0, new_files = 0, inside_save = 0;
  for (int i = 0; i < kKills; ++i) {
    Clock::time_point sent;
    std::unique_ptr<BrizelRun> run = StartAndExit(kOld, kArgs, slow_save, &sent);
    ASSERT_TRUE(run);
    const auto delay = std::chrono::duration<double, std::milli>(span_ms * (i + 0.5) / kKills);
    std::this_thread::sleep_until(sent + std::chrono::duration_cast<Clock::duration>(delay));
    kill(run->pid(), SIGKILL);
    ASSERT_TRUE(run->WaitForExit().has_value());
    const std::string file = WholeFileOrEmpty(SettingsPath());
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
  std::unique_ptr<BrizelRun> last = StartAndExit(kOld, kArgs, slow_save, &sent);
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

// The lines the program told the user.
std::vector<std::string> Notices(const std::string& errors) {
  std::vector<std::string> lines;
  std::istringstream in(errors);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("brizel: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// What stands where the settings file belongs, and what the user must hear.
enum class InPlace {
  kLargeFile, kNearlyLargeFile, kDirectory, kFifo, kLinkLoop, kLinkToDevFull, kFileOnAFullDisk
};

struct FailureCase {
  const char* name;
  InPlace in_place;
  std::vector<std::string> says;  // the lines, in order: words each one holds
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class SaysWhatFails : public SettingsOnDesktop, public testing::WithParamInterface<FailureCase> {};

// Whatever stands in the settings file's place, the fan runs, names it with
// the reason when it cannot read it and again when it cannot save to it, ends
// with 0, and leaves it as it was.
TEST_P(SaysWhatFails, TheFanRunsNamesTheFileAndLeavesItAsItWas) {
  const FailureCase& c = GetParam();
  const std::string path = SettingsPath();
  std::string before;
  switch (c.in_place) {
    case InPlace::kLargeFile:
      before = "[FAN]\r\nSPEED=0\r\nPOWER=0\r\n" +
               std::string(platform::kMaxSettingsFileSize, ';');
      break;
    case InPlace::kNearlyLargeFile: {
      // Ten bytes short of 1 MiB: readable, but the exit's new [Location]
      // section would carry it past.
      const std::string settings = kOld.substr(0, kOld.find("[Location]"));
      before = settings +
               std::string(platform::kMaxSettingsFileSize - settings.size() - 12, ';') + "\r\n";
      break;
    }
    case InPlace::kDirectory: ASSERT_EQ(mkdir(path.c_str(), 0755), 0); break;
    case InPlace::kFifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
    case InPlace::kLinkLoop:
      ASSERT_EQ(symlink("other.ini", path.c_str()), 0);
      ASSERT_EQ(symlink("brizel.ini", (directory_ + "/other.ini").c_str()), 0);
      break;
    case InPlace::kLinkToDevFull: ASSERT_EQ(symlink("/dev/full", path.c_str()), 0); break;
    case InPlace::kFileOnAFullDisk: before = kOld; break;
  }
  if (!before.empty()) testsupport::WriteWholeFile(path, before);
  Environment env;
  if (c.in_place == InPlace::kFileOnAFullDisk) env.emplace_back("LD_PRELOAD", BRIZEL_FULL_DISK);
  Clock::time_point sent;
  std::unique_ptr<BrizelRun> run = StartAndExitAsItIs(kArgs, env, &sent);
  ASSERT_TRUE(run);
  ASSERT_EQ(ExitAnsweringBoxes(*run), 0) << run->Errors();
  const std::vector<std::string> notices = Notices(run->Errors());
  // Each said in a message box too, the start's and the exit's alike.
  EXPECT_EQ(static_cast<std::size_t>(boxes_), notices.size()) << run->Errors();
  std::vector<std::string> says = c.says;
  // Followed to /dev, where an ordinary user can make no file to put in its
  // place, the file cannot be replaced: the save goes to the per-user file,
  // and only the read is named. Root makes one there and fails at the rename.
  if (c.in_place == InPlace::kLinkToDevFull && geteuid() != 0) says.resize(1);
  ASSERT_EQ(notices.size(), says.size()) << run->Errors();
  for (std::size_t i = 0; i < notices.size(); ++i) {
    EXPECT_NE(notices[i].find(path), std::string::npos) << notices[i];
    EXPECT_NE(notices[i].find(says[i]), std::string::npos) << notices[i];
  }
  if (!before.empty()) {
    EXPECT_TRUE(WholeFileOrEmpty(path) == before) << "the file was changed";
  }
  EXPECT_TRUE(Temporaries(directory_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    X11, SaysWhatFails,
    testing::Values(
        FailureCase{"OverOneMebibyte", InPlace::kLargeFile,
                    {"cannot be read: it is larger than 1 MiB", "could not be saved"}},
        FailureCase{"ASaveThatWouldPassOneMebibyte", InPlace::kNearlyLargeFile,
                    {"could not be saved to"}},
        FailureCase{"ADirectory", InPlace::kDirectory,
                    {"cannot be read: it is a directory", "could not be saved"}},
        FailureCase{"AFifo", InPlace::kFifo, {"cannot be read: it is no regular file", "could not be saved"}},
        FailureCase{"ALoopOfLinks", InPlace::kLinkLoop,
                    {"cannot be read: Too many levels of symbolic links", "could not be saved"}},
        FailureCase{"ALinkToAFullDevice", InPlace::kLinkToDevFull,
                    {"cannot be read: it is no regular file", "could not be saved"}},
        // The old file stays whole.
        FailureCase{"AFullDisk", InPlace::kFileOnAFullDisk, {"No space left on device"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A box at start-up holds up no end: SIGTERM while the start says it cannot
// read the file (a folder stands in its place) closes the box, and the fan
// ends as a signal ends it, with no box more.
TEST_F(SettingsOnDesktop, ASignalWhileAStartUpBoxIsOpenEndsTheFan) {
  ASSERT_EQ(mkdir(SettingsPath().c_str(), 0755), 0);
  BrizelRun run(server_.display(), {}, BrizelRun::OwnDirectory{directory_}, {});
  ASSERT_TRUE(WaitUntil([&] { return MessageBoxOf(*display_, run.pid()) != 0; })) << run.Errors();
  kill(run.pid(), SIGTERM);
  const std::optional<int> status = run.WaitForExit(5s);
  ASSERT_TRUE(status.has_value()) << "the box held the end up";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(MessageBoxOf(*display_, run.pid()), 0u);
}

// An installed copy (one beside its manual page, as the package lays it
// down) keeps its settings in $XDG_CONFIG_HOME/brizel/ alone, whoever runs
// it (these tests run as root): nothing is written beside it, and a file
// there is not read.
TEST_F(SettingsOnDesktop, AnInstalledCopyKeepsItsSettingsInTheUsersConfigFolder) {
  const std::string prefix = directory_;
  fs::create_directories(prefix + "/share/man/man6");
  std::ofstream(prefix + "/share/man/man6/brizel.6.gz") << "";
  directory_ = prefix + "/games";
  fs::create_directories(directory_);
  const std::string beside = "[FAN]\r\nSPEED=0\r\nPOWER=0\r\nREMOCON=NO\r\nCOLOR=3\r\n";
  testsupport::WriteWholeFile(SettingsPath(), beside);
  const std::string per_user = prefix + "/config/brizel/brizel.ini";
  Clock::time_point sent;
  std::unique_ptr<BrizelRun> run =
      StartAndExitAsItIs({}, {{"XDG_CONFIG_HOME", prefix + "/config"}}, &sent);
  const std::string games = directory_;
  directory_ = prefix;  // all of it goes when the test ends
  ASSERT_TRUE(run);
  ASSERT_EQ(run->WaitForExit(), 0) << run->Errors();
  EXPECT_EQ(WholeFileOrEmpty(games + "/brizel.ini"), beside) << "the file beside it was written";
  const std::string saved = WholeFileOrEmpty(per_user);
  // The first run's defaults, then the exit's save: the file beside it was not read.
  EXPECT_NE(saved.find("SPEED=2"), std::string::npos) << saved;
  EXPECT_NE(saved.find("COLOR=0"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[Location]"), std::string::npos) << saved;
  EXPECT_TRUE(Notices(run->Errors()).empty()) << run->Errors();
}

// A program that cannot tell its own path (no /proc, or a path of 4,096
// bytes or more) keeps its settings in $XDG_CONFIG_HOME/brizel/brizel.ini,
// says so once, and makes no file in the folder it runs in.
TEST_F(SettingsOnDesktop, AnUnknownProgramPathKeepsTheSettingsPerUserAndSaysSoOnce) {
  const std::string config = directory_ + "/config";
  Clock::time_point sent;
  std::unique_ptr<BrizelRun> run = StartAndExitAsItIs(
      {}, {{"LD_PRELOAD", BRIZEL_NO_PROC}, {"XDG_CONFIG_HOME", config}}, &sent);
  ASSERT_TRUE(run);
  ASSERT_EQ(run->WaitForExit(), 0) << run->Errors();
  const std::string per_user = config + "/brizel/brizel.ini";
  const std::string saved = WholeFileOrEmpty(per_user);
  EXPECT_NE(saved.find("[FAN]"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[Location]"), std::string::npos) << saved;
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory_)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"brizel", "config", "stderr.txt", "stdout.txt"}))
      << "a file made in the folder it runs in";
  const std::vector<std::string> notices = Notices(run->Errors());
  ASSERT_EQ(notices.size(), 1u) << run->Errors();
  EXPECT_NE(notices[0].find("own path cannot be told"), std::string::npos) << notices[0];
  EXPECT_NE(notices[0].find(per_user), std::string::npos) << notices[0];
}

// A NUL before a section hides it no more: the section is read, and written
// back in place, not appended a second time.
TEST_F(SettingsOnDesktop, ANulBeforeASectionHidesNothing) {
  const std::string text = std::string("[FAN]\nSPEED=2\nPOWER=4\nREMOCON=NO\nCOLOR=0\n") + '\0' +
                           "[KUBI]\nSWITCH=1\nSTART=13\nEND=18\nHEI=0\n";
  Clock::time_point sent;
  std::unique_ptr<BrizelRun> run = StartAndExit(text, {}, {}, &sent);
  ASSERT_TRUE(run);
  ASSERT_EQ(run->WaitForExit(), 0);
  const std::string after = WholeFileOrEmpty(SettingsPath());
  EXPECT_EQ(after.find("[KUBI]"), after.rfind("[KUBI]")) << "a second [KUBI]";
  // The stored values were read (the high pole, the head's group at 13), not the defaults.
  EXPECT_NE(after.find(std::string(1, '\0') + "[KUBI]\nSWITCH=1\nSTART=13\nEND=18\nHEI=0\n"),
            std::string::npos)
      << testing::PrintToString(after);
}

// A file as an editor or another system saved it keeps that form through a
// start and an exit, and its settings are read, not reset to the defaults.
struct EditorsFile {
  const char* name;
  const char* prefix;     // byte-order mark
  const char* line_end;
  bool utf16;
};

void PrintTo(const EditorsFile& c, std::ostream* out) { *out << c.name; }

std::string InForm(const std::string& text, const EditorsFile& form) {
  std::string lines;
  for (char c : text) lines += c == '\n' ? std::string(form.line_end) : std::string(1, c);
  std::string out = form.prefix;
  for (char c : lines) {
    out += c;
    if (form.utf16) out += '\0';
  }
  return out;
}

class EditorsFiles : public SettingsOnDesktop, public testing::WithParamInterface<EditorsFile> {};

TEST_P(EditorsFiles, AreReadAndKeepTheirForm) {
  const EditorsFile& form = GetParam();
  const std::string text =
      "[FAN]\nSPEED=1\nPOWER=4\nREMOCON=NO\nCOLOR=3\n[KUBI]\nSWITCH=1\nSTART=1\nEND=6\nHEI=1\n"
      "[LocationR]\nLeft=-120\nTop=10350\n[Location]\nLeft=3000\nTop=3000\n";
  Clock::time_point sent;
  std::unique_ptr<BrizelRun> run = StartAndExit(InForm(text, form), {}, {}, &sent);
  ASSERT_TRUE(run);
  ASSERT_EQ(run->WaitForExit(), 0);
  const std::string after = WholeFileOrEmpty(SettingsPath());
  ASSERT_EQ(after.rfind(form.prefix, 0), 0u) << "the byte-order mark was lost";
  // Back to plain text: the stored place may differ, everything else may not.
  std::string plain;
  for (std::size_t i = std::string(form.prefix).size(); i < after.size(); i += form.utf16 ? 2 : 1) {
    if (form.utf16) {
      EXPECT_EQ(after[i + 1], '\0') << "not UTF-16LE at " << i;
    }
    plain += after[i];
  }
  const std::string expected_start = InForm(text.substr(0, text.find("[Location]\n")), {"", "", form.line_end, false});
  EXPECT_EQ(plain.rfind(expected_start, 0), 0u) << testing::PrintToString(plain);
  EXPECT_EQ(plain.find("[FAN]", 1), std::string::npos) << "a second [FAN]";
  EXPECT_EQ(plain.find("\n", 0) == std::string::npos, std::string(form.line_end) == "\r")
      << "the line ends changed";
}

INSTANTIATE_TEST_SUITE_P(X11, EditorsFiles,
                         testing::Values(EditorsFile{"Utf8WithBom", "\xEF\xBB\xBF", "\r\n", false},
                                         EditorsFile{"Utf16Le", "\xFF\xFE", "\r\n", true},
                                         EditorsFile{"CrOnly", "", "\r", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brizel::x11test
