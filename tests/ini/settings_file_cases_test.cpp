// The settings file as users leave it on disk: one start and exit (a read,
// a save of two keys, a read again) through the Linux layer for each case of
// encoding, permissions, links and size, with what each must give.
//
// The permission cases need a user whom the bits bind: run as root, each case
// runs in a child process as "nobody", against files that root set up (so a
// file of root's is another user's file).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/texts.h"
#include "backends/settings/settings_notices.h"
#include "app/parse.h"
#include "backends/settings/posix/ini_file.h"
#include "backends/common/settings_reasons.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace brizel::backends::settings::posix {
namespace {

namespace fs = std::filesystem;

// The notices as standard error shows them outside a Japanese locale.
app::NoticeSink LinesInto(std::ostringstream& out) {
  return [&out](const app::Notice& notice) {
    out << app::NoticeLine(notice, platform::Language::kEnglish) << '\n';
  };
}

constexpr uid_t kNobody = 65534;

// ASCII text as UTF-16LE with its BOM.
std::string Utf16(std::string_view ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

const std::string kTiny = "0." + std::string(400, '0') + "1";
const std::string kLarge =
    "[FAN]\r\nSPEED=2\r\n" + std::string(platform::kMaxSettingsFileSize, ';');
// Nine bytes short of the limit: the save's new section would carry it past.
const std::string kNearlyLarge =
    "[FAN]\r\nSPEED=2\r\n;" + std::string(platform::kMaxSettingsFileSize - 28, ';') + "\r\n";

enum class Setup {
  kPlain,           // a file of the user's, 0644, in the user's folder
  kReadOnlyFile,    // 0444
  kForeignOwner,    // another user's file, 0644, in the user's folder
  kReadOnlyFolder,  // the user's file in a folder 0555
  kPerUserExists,   // as kReadOnlyFile, and the per-user file holds SPEED=0
  kDanglingLink,    // brizel.ini -> real.ini, which does not exist
  kLink,            // brizel.ini -> real.ini, which holds `before`
  kUnreadableFile,  // 0000
};

struct FileCase {
  std::string name;
  Setup setup;
  std::string before;
  std::string speed_read;  // FAN/SPEED at the start
  std::int32_t speed;      // what the fan makes of it (Parse_Long)
  std::optional<std::string> file_after;      // the file (or link target); nothing: as before
  std::optional<std::string> per_user_after;  // nothing: there is none
  int notices = 0;  // lines on stderr, each naming the file beside the program
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

// The save of an exit, in small: SPEED and the head's Left.
const std::vector<platform::SettingWrite> kSave = {{"FAN", "SPEED", "1"}, {"Location", "Left", "300"}};

const FileCase kCases[] = {
    {"plain", Setup::kPlain, "[FAN]\r\nSPEED=2\r\n", "2", 2,
     "[FAN]\r\nSPEED=1\r\n[Location]\r\nLeft=300\r\n", std::nullopt},
    {"utf8_bom_is_read_and_kept", Setup::kPlain, "\xEF\xBB\xBF[FAN]\r\nSPEED=2\r\n", "2", 2,
     "\xEF\xBB\xBF[FAN]\r\nSPEED=1\r\n[Location]\r\nLeft=300\r\n", std::nullopt},
    {"utf16le_is_read_and_written_back_as_utf16le", Setup::kPlain,
     Utf16("; mine\r\n[FAN]\r\nSPEED=2\r\n"), "2", 2,
     Utf16("; mine\r\n[FAN]\r\nSPEED=1\r\n[Location]\r\nLeft=300\r\n"), std::nullopt},
    {"cr_only_lines", Setup::kPlain, "[FAN]\rSPEED=2\rPOWER=0\r", "2", 2,
     "[FAN]\rSPEED=1\rPOWER=0\r[Location]\rLeft=300\r", std::nullopt},
    {"read_only_file_is_read_and_saved_per_user", Setup::kReadOnlyFile, "[FAN]\r\nSPEED=2\r\n", "2", 2,
     std::nullopt, "[FAN]\r\nSPEED=1\r\n[Location]\r\nLeft=300\r\n"},
    {"foreign_owner_file_is_read_and_saved_per_user", Setup::kForeignOwner, "[FAN]\r\nSPEED=2\r\n",
     "2", 2, std::nullopt, "[FAN]\r\nSPEED=1\r\n[Location]\r\nLeft=300\r\n"},
    {"read_only_folder_is_read_and_saved_per_user", Setup::kReadOnlyFolder, "[FAN]\r\nSPEED=2\r\n",
     "2", 2, std::nullopt, "[FAN]\r\nSPEED=1\r\n[Location]\r\nLeft=300\r\n"},
    {"an_existing_per_user_file_wins", Setup::kPerUserExists, "[FAN]\r\nSPEED=2\r\n", "0", 0,
     std::nullopt, "[FAN]\nSPEED=1\n[Location]\nLeft=300\n"},
    {"dangling_link_makes_its_target", Setup::kDanglingLink, "", "", 0,
     "[FAN]\r\nSPEED=1\r\n[Location]\r\nLeft=300\r\n", std::nullopt},
    {"link_replaces_its_target", Setup::kLink, "[FAN]\nSPEED=2\n", "2", 2,
     "[FAN]\nSPEED=1\n[Location]\nLeft=300\n", std::nullopt},
    // Named when it is read, and its save refused.
    {"over_1_MiB_runs_on_defaults_and_is_left_alone", Setup::kPlain, kLarge, "", 0, std::nullopt,
     std::nullopt, 2},
    // The save is refused and named; the file stays whole and readable.
    {"a_save_past_1_MiB_is_refused_and_the_file_kept", Setup::kPlain, kNearlyLarge, "2", 2,
     std::nullopt, std::nullopt, 1},
    // Named with the reason; the save goes to the per-user file, from the defaults.
    {"unreadable_file_is_named_and_left_alone", Setup::kUnreadableFile, "[FAN]\r\nSPEED=2\r\n", "",
     0, std::nullopt, "[FAN]\r\nSPEED=1\r\n[Location]\r\nLeft=300\r\n", 1},
    {"underflow_reads_as_0", Setup::kPlain, "[FAN]\r\nSPEED=" + kTiny + "\r\n", kTiny, 0,
     "[FAN]\r\nSPEED=1\r\n[Location]\r\nLeft=300\r\n", std::nullopt},
};

bool Protected(Setup setup) {
  return setup == Setup::kReadOnlyFile || setup == Setup::kForeignOwner ||
         setup == Setup::kReadOnlyFolder || setup == Setup::kPerUserExists ||
         setup == Setup::kUnreadableFile;
}

// What the session saw, from the process that ran it.
struct Seen {
  std::string speed_read, speed_after, notices;
};

std::string Pack(const Seen& seen) {
  std::string out;
  for (const std::string* s : {&seen.speed_read, &seen.speed_after, &seen.notices}) {
    out += std::to_string(s->size()) + ":" + *s;
  }
  return out;
}

Seen Unpack(const std::string& text) {
  Seen seen;
  std::size_t at = 0;
  for (std::string* s : {&seen.speed_read, &seen.speed_after, &seen.notices}) {
    const std::size_t colon = text.find(':', at);
    if (colon == std::string::npos) return seen;
    const std::size_t length = std::stoul(text.substr(at, colon - at));
    *s = text.substr(colon + 1, length);
    at = colon + 1 + length;
  }
  return seen;
}

class SettingsFileCase : public testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override {
    // Open to the user who runs a case, when that is not who runs the test.
    chmod(root_.c_str(), 0755);
    user_ = geteuid() == 0 ? kNobody : geteuid();
  }
  std::string Exe() const { return root_ + "/exe"; }
  std::string Beside() const { return Exe() + "/brizel.ini"; }
  std::string PerUser() const { return root_ + "/config/brizel/brizel.ini"; }

  void Own(const std::string& path) { ASSERT_EQ(lchown(path.c_str(), user_, user_), 0) << path; }

  // The session: a start's read, an exit's save, the next start's read.
  Seen RunSession() {
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("HOME", root_.c_str(), 1);
    std::ostringstream notices;
    SettingsOnDisk store = LinuxSettings(LinesInto(notices));
    Seen seen;
    seen.speed_read = store.Read("FAN", "SPEED", Beside());
    store.Write(kSave, Beside());
    seen.speed_after = store.Read("FAN", "SPEED", Beside());
    seen.notices = notices.str();
    return seen;
  }

  // As `user_`: in a child process when that is not who runs the test.
  Seen RunSessionAsUser() {
    if (user_ == geteuid()) return RunSession();
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      if (setgid(user_) != 0 || setuid(user_) != 0) _exit(3);
      const std::string packed = Pack(RunSession());
      const bool ok = write(fds[1], packed.data(), packed.size()) == static_cast<ssize_t>(packed.size());
      _exit(ok ? 0 : 4);
    }
    close(fds[1]);
    std::string packed;
    char buffer[4096];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) packed.append(buffer, got);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session's process failed";
    return Unpack(packed);
  }

  testsupport::TempFolder folder_{"brizel-cases"};
  const std::string root_ = folder_.String();
  uid_t user_ = 0;
};

TEST_P(SettingsFileCase, GivesWhatItMust) {
  const FileCase& c = GetParam();
  if (c.setup == Setup::kForeignOwner && geteuid() != 0)
    GTEST_SKIP() << "only root can give a file to another user";
  ASSERT_EQ(mkdir(Exe().c_str(), 0755), 0);
  ASSERT_EQ(mkdir((root_ + "/config").c_str(), 0700), 0);
  Own(Exe());
  Own(root_ + "/config");
  const bool link = c.setup == Setup::kLink || c.setup == Setup::kDanglingLink;
  const std::string file = link ? Exe() + "/real.ini" : Beside();
  if (link) {
    ASSERT_EQ(symlink("real.ini", Beside().c_str()), 0);
    Own(Beside());
  }
  if (c.setup != Setup::kDanglingLink) {
    ASSERT_TRUE(testsupport::WriteWholeFile(file, c.before));
    if (c.setup != Setup::kForeignOwner) Own(file);
  }
  if (c.setup == Setup::kReadOnlyFile || c.setup == Setup::kPerUserExists) chmod(file.c_str(), 0444);
  if (c.setup == Setup::kUnreadableFile) chmod(file.c_str(), 0);
  if (c.setup == Setup::kPerUserExists) {
    ASSERT_EQ(mkdir((root_ + "/config/brizel").c_str(), 0700), 0);
    ASSERT_TRUE(testsupport::WriteWholeFile(PerUser(), "[FAN]\nSPEED=0\n"));
    Own(root_ + "/config/brizel");
    Own(PerUser());
  }
  if (c.setup == Setup::kReadOnlyFolder) chmod(Exe().c_str(), 0555);

  const Seen seen = RunSessionAsUser();
  // Readable again, to this test also when it does not run as root.
  if (c.setup == Setup::kUnreadableFile) chmod(file.c_str(), 0600);

  EXPECT_EQ(seen.speed_read, c.speed_read);
  EXPECT_EQ(app::Parse_Long(seen.speed_read), c.speed);
  EXPECT_EQ(testsupport::ReadWholeFile(file), c.file_after ? *c.file_after : c.before);
  EXPECT_EQ(testsupport::ReadWholeFile(PerUser()), c.per_user_after);
  // What the next start reads: the save, wherever it went, or what was read.
  EXPECT_EQ(seen.speed_after, c.file_after || c.per_user_after ? "1" : c.speed_read);
  EXPECT_EQ(std::count(seen.notices.begin(), seen.notices.end(), '\n'), c.notices) << seen.notices;
  std::istringstream lines(seen.notices);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.find(Beside()), std::string::npos) << line;
  }
  if (c.setup == Setup::kUnreadableFile) {
    EXPECT_NE(seen.notices.find("Permission denied"), std::string::npos) << seen.notices;
  }
  if (link) {
    EXPECT_TRUE(fs::is_symlink(Beside())) << "the link was replaced";
  }
  // No temporary stays, beside the program or in the per-user folder.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(Exe())) names.insert(entry.path().filename());
  const std::set<std::string> expected_names =
      link ? std::set<std::string>{"brizel.ini", "real.ini"} : std::set<std::string>{"brizel.ini"};
  EXPECT_EQ(names, expected_names);
  if (Protected(c.setup)) {
    names.clear();
    for (const auto& entry : fs::directory_iterator(root_ + "/config/brizel"))
      names.insert(entry.path().filename());
    EXPECT_EQ(names, std::set<std::string>{"brizel.ini"});
  }
}

std::string CaseName(const testing::TestParamInfo<FileCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, SettingsFileCase, testing::ValuesIn(kCases), CaseName);

// A killed save leaves its temporary; the next start removes it, but not one
// that a running save holds (its lock), nor any other file.
TEST(StaleTemporaries, GoAtTheFirstTouchUnlessAWriteHoldsThem) {
  const testsupport::TempFolder folder("brizel-stale");
  const std::string dir = folder.String();
  const std::string path = dir + "/brizel.ini";
  ASSERT_TRUE(testsupport::WriteWholeFile(path, "[FAN]\r\nSPEED=2\r\n"));
  const std::string stale[] = {dir + "/.brizel.ini.Ab12Cd", dir + "/.brizel.ini.zzzzzz"};
  for (const std::string& name : stale) ASSERT_TRUE(testsupport::WriteWholeFile(name, "[FAN]\r\nSPEED="));
  const std::string kept[] = {dir + "/.brizel.ini.toolong", dir + "/.other.ini.Ab12Cd",
                              dir + "/.brizel.ini.Ab-2Cd", dir + "/.brizel.ini.held00"};
  for (const std::string& name : kept) ASSERT_TRUE(testsupport::WriteWholeFile(name, "someone's"));
  const int held = open(kept[3].c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  std::ostringstream notices;
  SettingsOnDisk store = LinuxSettings(LinesInto(notices));
  EXPECT_EQ(store.Read("FAN", "SPEED", path), "2");
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
  close(held);
}

// Sets HOME and XDG_CONFIG_HOME for one test, under a fresh folder, and
// puts them back after it.
class SettingsPlaces : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  // Refuses every path under `closed`: a folder that this user cannot write.
  static WritableProbe Closing(const std::string& closed) {
    return [closed](const std::string& path) {
      return path.rfind(closed, 0) != 0 && IsWritablePath(path);
    };
  }
  testsupport::TempFolder folder_{"brizel-places"};
  const std::string root_ = folder_.String();
  std::vector<std::pair<std::string, std::string>> saved_;
};

// A program whose own path is unknown (no /proc, a path too long to read)
// keeps its settings in the per-user file, and says so once.
TEST_F(SettingsPlaces, AnUnknownProgramPathMeansThePerUserFileSaidOnce) {
  std::ostringstream notices;
  SettingsOnDisk store = LinuxSettings(LinesInto(notices));
  EXPECT_EQ(store.Read("FAN", "POWER", ""), "");
  EXPECT_TRUE(store.Write({{"FAN", "POWER", "4"}}, ""));
  EXPECT_EQ(store.Read("FAN", "POWER", ""), "4");
  EXPECT_TRUE(store.Claim(""));
  const std::string per_user = root_ + "/config/brizel/brizel.ini";
  EXPECT_EQ(testsupport::ReadWholeFile(per_user), "[FAN]\r\nPOWER=4\r\n");
  EXPECT_EQ(notices.str(),
            app::NoticeLine(backends::settings::ProgramPathUnknownText(per_user), platform::Language::kEnglish) + "\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1)
      << "a file was made beside the working folder";
}

// What a save of `beside` tells, made by a user whom the permission bits
// bind ("nobody" where the test runs as root, in a child process).
std::string NoticesOfASave(const std::string& beside) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    std::ostringstream notices;
    SettingsOnDisk store = LinuxSettings(LinesInto(notices));
    const bool saved = store.Write({{"FAN", "POWER", "4"}}, beside);
    const std::string text = notices.str();
    const bool put = write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    _exit(!saved && put ? 0 : 4);
  }
  close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not fail as it must";
  return text;
}

// A save that fails names every place it tried, and why.
TEST_F(SettingsPlaces, AFailedSaveNamesEveryPlaceTriedAndWhy) {
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  const std::string exe = root_ + "/exe";
  const std::string per_user_folder = root_ + "/config/brizel";
  ASSERT_EQ(mkdir(exe.c_str(), 0555), 0);
  const std::string beside = exe + "/brizel.ini";

  unsetenv("HOME");
  unsetenv("XDG_CONFIG_HOME");
  std::string line = NoticesOfASave(beside);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  for (const std::string& named : {beside, std::string(backends::common::kNoConfigHome)}) {
    EXPECT_NE(line.find(named), std::string::npos) << line;
  }

  setenv("HOME", root_.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  fs::create_directories(per_user_folder);
  ASSERT_EQ(chmod(per_user_folder.c_str(), 0555), 0);
  line = NoticesOfASave(beside);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  for (const std::string& named : {beside, backends::common::PerUserFolderNotWritable(per_user_folder)}) {
    EXPECT_NE(line.find(named), std::string::npos) << line;
  }
  chmod(per_user_folder.c_str(), 0755);
  chmod(exe.c_str(), 0755);
}

}  // namespace
}  // namespace brizel::backends::settings::posix
