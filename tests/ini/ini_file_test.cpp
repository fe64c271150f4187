// The settings file on disk: the shared case table through real files, the
// whole-file replacement, and where the file is put.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <cstddef>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include "app/texts.h"
#include "backends/settings/posix/ini_file.h"
#include "backends/settings/posix/settings_claim.h"
#include "backends/settings/ini_text.h"
#include "tests/ini/ini_cases.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace brizel::backends::settings::posix {
namespace {

namespace fs = std::filesystem;
using ini_cases::Operation;
using ini_cases::ProfileCase;

void PutFile(const std::string& path, std::string_view text) {
  ASSERT_TRUE(testsupport::WriteWholeFile(path, text)) << path;
}

using testsupport::ReadWholeFile;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

ino_t InodeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_ino;
}

// A fresh directory of its own for each test.
class TempDirTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::set<std::string> Entries(const std::string& directory) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename());
    return names;
  }
  std::set<std::string> Entries() const { return Entries(dir_); }

  testsupport::TempFolder folder_{"brizel-ini"};
  const std::string dir_ = folder_.String();
};

// --- the shared table, through files ---

class ProfileFileCase : public TempDirTest, public testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileFileCase, GivesTheExpectedResult) {
  const ProfileCase& c = GetParam();
  const std::string path = Path("brizel.ini");
  if (!c.file_missing) PutFile(path, c.before);
  const std::string section(c.section), key(c.key), value(c.value);
  if (c.operation == Operation::kRead) {
    EXPECT_EQ(GetProfileStringFromFile(section, key, path), c.expected);
    return;
  }
  const bool stored = WriteProfileStringToFile(section, key, value, path);
  EXPECT_EQ(stored, IsWritableName(c.section, c.key));
  if (c.file_missing && !stored) {
    EXPECT_FALSE(fs::exists(path)) << "a write that stored nothing made a file";
  } else {
    EXPECT_EQ(ReadWholeFile(path), std::string(c.expected));
  }
  // No temporary file stays behind.
  EXPECT_EQ(Entries().size(), fs::exists(path) ? 1u : 0u);
}

std::string CaseName(const testing::TestParamInfo<ProfileCase>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileFileCase, testing::ValuesIn(ini_cases::kProfileCases),
                         CaseName);

// --- reading ---

using ProfileFileRead = TempDirTest;

TEST_F(ProfileFileRead, WhatIsNoReadableFileReadsEmpty) {
  ASSERT_EQ(mkfifo(Path("fifo.ini").c_str(), 0600), 0);
  // A FIFO would block an ordinary open until someone writes to it; the ctest
  // timeout of this suite catches that hang.
  EXPECT_EQ(GetProfileStringFromFile("FAN", "SPEED", Path("fifo.ini")), "");
  EXPECT_EQ(GetProfileStringFromFile("FAN", "SPEED", dir_), "");
  EXPECT_EQ(GetProfileStringFromFile("FAN", "SPEED", Path("missing/brizel.ini")), "");
  PutFile(Path("plain"), "[FAN]\r\nSPEED=2\r\n");
  EXPECT_EQ(GetProfileStringFromFile("FAN", "SPEED", Path("plain/brizel.ini")), "");
  EXPECT_EQ(GetProfileStringFromFile("FAN", "SPEED", Path("plain")), "2");
}

// --- writing ---

using ProfileFileWrite = TempDirTest;

TEST_F(ProfileFileWrite, ReadsBackAfterEveryWriteOfAFirstRunAndAnExit) {
  const std::string path = Path("brizel.ini");
  const char* const keys[][3] = {
      {"FAN", "SPEED", "2"},      {"FAN", "POWER", "4"},         {"FAN", "REMOCON", "NO"},
      {"FAN", "COLOR", "0"},      {"KUBI", "SWITCH", "1"},       {"KUBI", "START", "1"},
      {"KUBI", "END", "12"},      {"KUBI", "HEI", "2"},          {"LocationR", "Left", "-120"},
      {"LocationR", "Top", "0"},  {"FAN", "SPEED", "1"},         {"FAN", "POWER", "0"},
      {"Location", "Left", "-15"}, {"Location", "Top", "7200"},  {"LocationR", "Left", "3000"},
  };
  for (const auto& k : keys) {
    ASSERT_TRUE(WriteProfileStringToFile(k[0], k[1], k[2], path)) << k[0] << " " << k[1];
    EXPECT_EQ(GetProfileStringFromFile(k[0], k[1], path), k[2]);
  }
  EXPECT_EQ(ReadWholeFile(path),
            "[FAN]\r\nSPEED=1\r\nPOWER=0\r\nREMOCON=NO\r\nCOLOR=0\r\n"
            "[KUBI]\r\nSWITCH=1\r\nSTART=1\r\nEND=12\r\nHEI=2\r\n"
            "[LocationR]\r\nLeft=3000\r\nTop=0\r\n"
            "[Location]\r\nLeft=-15\r\nTop=7200\r\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"brizel.ini"}) << "a temporary file was left behind";
}

TEST_F(ProfileFileWrite, ReplacesTheWholeFileAndSkipsAWriteThatChangesNothing) {
  const std::string path = Path("brizel.ini");
  PutFile(path, "[FAN]\r\nSPEED=2\r\n");
  const ino_t before = InodeOf(path);
  ASSERT_TRUE(WriteProfileStringToFile("FAN", "SPEED", "2", path));
  EXPECT_EQ(InodeOf(path), before) << "an unchanged file was rewritten";
  ASSERT_TRUE(WriteProfileStringToFile("FAN", "SPEED", "3", path));
  // A new file renamed into place, never the old one cut and rewritten.
  EXPECT_NE(InodeOf(path), before);
  EXPECT_EQ(ReadWholeFile(path), "[FAN]\r\nSPEED=3\r\n");
}

// A disk that fills up in the middle of the write, made with a file-size
// limit in a child process (this works for root too). It shows that a failed
// write leaves the old file whole and no temporary file behind; it cannot show
// what a power cut in the middle leaves, which rests on the rename.
TEST_F(ProfileFileWrite, AWriteThatFailsHalfwayLeavesTheOldFile) {
  const std::string path = Path("brizel.ini");
  const std::string old_text = "[FAN]\r\nSPEED=2\r\nPOWER=4\r\n";
  PutFile(path, old_text);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    const bool stored = WriteProfileStringToFile("FAN", "REMOCON", std::string(100000, 'x'), path);
    _exit(stored ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "could not set the file-size limit";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  EXPECT_EQ(ReadWholeFile(path), old_text);
  EXPECT_EQ(Entries(), std::set<std::string>{"brizel.ini"}) << "a temporary file was left behind";
}

TEST_F(ProfileFileWrite, FailsWithoutADirectoryToWriteIn) {
  EXPECT_FALSE(WriteProfileStringToFile("FAN", "SPEED", "2", Path("missing/brizel.ini")));
  EXPECT_FALSE(fs::exists(Path("missing")));
  PutFile(Path("plain"), "text");
  EXPECT_FALSE(WriteProfileStringToFile("FAN", "SPEED", "2", Path("plain/brizel.ini")));
  EXPECT_EQ(ReadWholeFile(Path("plain")), "text");
  EXPECT_EQ(Entries(), std::set<std::string>{"plain"});
}

TEST_F(ProfileFileWrite, LeavesWhatIsNoRegularFileAlone) {
  ASSERT_EQ(mkdir(Path("brizel.ini").c_str(), 0700), 0);
  PutFile(Path("brizel.ini/inside"), "kept");
  EXPECT_FALSE(WriteProfileStringToFile("FAN", "SPEED", "2", Path("brizel.ini")));
  EXPECT_EQ(ReadWholeFile(Path("brizel.ini/inside")), "kept");
  ASSERT_EQ(mkfifo(Path("fifo.ini").c_str(), 0600), 0);
  EXPECT_FALSE(WriteProfileStringToFile("FAN", "SPEED", "2", Path("fifo.ini")));
  EXPECT_TRUE(fs::is_fifo(Path("fifo.ini")));
  EXPECT_EQ(Entries(), (std::set<std::string>{"brizel.ini", "fifo.ini"}));
}

TEST_F(ProfileFileWrite, KeepsTheFilesPermissionBits) {
  for (mode_t mode : {0600, 0640, 0604, 0664, 0755}) {
    const std::string path = Path("brizel.ini");
    PutFile(path, "[FAN]\r\nSPEED=2\r\n");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(WriteProfileStringToFile("FAN", "SPEED", "3", path));
    EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
  }
}

TEST_F(ProfileFileWrite, GivesANewFileTheBitsOfTheUmask) {
  const mode_t saved = umask(027);
  const bool stored = WriteProfileStringToFile("FAN", "SPEED", "2", Path("brizel.ini"));
  umask(saved);
  ASSERT_TRUE(stored);
  EXPECT_EQ(ModeOf(Path("brizel.ini")), 0640u);
}

TEST_F(ProfileFileWrite, WritesThroughASymbolicLink) {
  PutFile(Path("real.ini"), "[FAN]\r\nSPEED=2\r\n");
  ASSERT_EQ(symlink("real.ini", Path("brizel.ini").c_str()), 0);
  ASSERT_TRUE(WriteProfileStringToFile("FAN", "SPEED", "3", Path("brizel.ini")));
  EXPECT_TRUE(fs::is_symlink(Path("brizel.ini")));
  EXPECT_EQ(ReadWholeFile(Path("real.ini")), "[FAN]\r\nSPEED=3\r\n");
  EXPECT_EQ(Entries(), (std::set<std::string>{"brizel.ini", "real.ini"}));
}

// Permission bits do not bind root, so this runs only for other users.
TEST_F(ProfileFileWrite, LeavesAWriteProtectedFileAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const std::string path = Path("brizel.ini");
  PutFile(path, "[FAN]\r\nSPEED=2\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(WriteProfileStringToFile("FAN", "SPEED", "3", path));
  EXPECT_EQ(ReadWholeFile(path), "[FAN]\r\nSPEED=2\r\n");
}

// A file system that keeps no modes or owners (vfat, exFAT, many FUSE and
// network mounts) refuses fchmod and fchown: a child process whose kernel
// filter answers both with `error` saves all the same.
int SaveWhereModesAreRefused(const std::string& path, int error) {
  const pid_t child = fork();
  if (child == 0) {
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmod, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchown, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
    };
    sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
      _exit(3);
    }
    _exit(WriteProfileStringToFile("FAN", "SPEED", "3", path) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ProfileFileWrite, SavesWhereTheFileSystemKeepsNoModes) {
  const std::string path = Path("brizel.ini");
  for (int error : {EPERM, ENOSYS, EOPNOTSUPP}) {
    SCOPED_TRACE(error);
    PutFile(path, "[FAN]\r\nSPEED=2\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(SaveWhereModesAreRefused(path, error), 0) << "the save failed";
    EXPECT_EQ(ReadWholeFile(path), "[FAN]\r\nSPEED=3\r\n");
    EXPECT_EQ(Entries(), std::set<std::string>{"brizel.ini"}) << "a temporary stayed";
  }
}

// A folder of 4,080 bytes: the file's own path fits the 4,095-byte limit, its
// temporary's full path would not; the temporary is made by its name within
// the folder.
TEST_F(ProfileFileWrite, SavesInAFolderNearThePathLimit) {
  std::string folder = dir_;
  while (folder.size() < 4080) {
    const std::size_t room = 4080 - folder.size() - 1;
    const std::string part(std::min<std::size_t>(room == 0 ? 1 : room, 200), 'd');
    folder += "/" + part;
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0) << folder.size();
  }
  ASSERT_EQ(folder.size(), 4080u);
  const std::string path = folder + "/brizel.ini";
  EXPECT_TRUE(WriteProfileStringsToFile({{"FAN", "SPEED", "1"}, {"FAN", "POWER", "0"}}, path));
  EXPECT_EQ(GetProfileStringFromFile("FAN", "POWER", path), "0");
  EXPECT_TRUE(WriteProfileStringToFile("FAN", "SPEED", "2", path)) << "over an existing file";
  EXPECT_EQ(ReadWholeFile(path), "[FAN]\r\nSPEED=2\r\nPOWER=0\r\n");
  EXPECT_EQ(Entries(folder), std::set<std::string>{"brizel.ini"});
}

// --- where the file is put ---

// Sets HOME and XDG_CONFIG_HOME for the test and puts them back after it.
class SettingsFileForTest : public TempDirTest {
 protected:
  void SetUp() override {
    Save("HOME", home_);
    Save("XDG_CONFIG_HOME", xdg_);
    ASSERT_EQ(mkdir(Path("exe").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Path("home").c_str(), 0755), 0);
    setenv("HOME", Path("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
  }
  void TearDown() override {
    Restore("HOME", home_);
    Restore("XDG_CONFIG_HOME", xdg_);
  }
  // A probe that refuses `refused` and asks the file system about the rest.
  static WritableProbe Refusing(std::set<std::string> refused) {
    return [refused](const std::string& path) { return !refused.count(path) && IsWritablePath(path); };
  }

 private:
  static void Save(const char* name, std::optional<std::string>& into) {
    const char* value = std::getenv(name);
    if (value != nullptr) into = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::optional<std::string> home_, xdg_;
};

TEST_F(SettingsFileForTest, KeepsThePathBesideTheProgramWhereItCanBeWritten) {
  const std::string path = Path("exe/brizel.ini");
  EXPECT_EQ(SettingsFilesFor(path).write, path) << "no file yet";
  PutFile(path, "[FAN]\r\n");
  EXPECT_EQ(SettingsFilesFor(path).write, path) << "with the file";
  EXPECT_FALSE(fs::exists(Path("config"))) << "the per-user directory was made for nothing";
}

// The probe stands in for directories and files that the permission bits
// close, since those bind nobody when the tests run as root.
TEST_F(SettingsFileForTest, MovesToThePerUserFileWhereThePathCannotBeWritten) {
  const std::string path = Path("exe/brizel.ini");
  const std::string per_user = Path("config/brizel/brizel.ini");
  EXPECT_EQ(SettingsFilesFor(path, Refusing({Path("exe")})).write, per_user) << "directory closed, no file";
  PutFile(path, "[FAN]\r\n");
  EXPECT_EQ(SettingsFilesFor(path, Refusing({Path("exe")})).write, per_user) << "directory closed, file open";
  EXPECT_EQ(SettingsFilesFor(path, Refusing({path})).write, per_user) << "file closed";
  EXPECT_FALSE(fs::exists(Path("config/brizel"))) << "made before a save needs it";
  // The user's file is read until the per-user one exists; then that one.
  EXPECT_EQ(SettingsFilesFor(path, Refusing({path})).read, path);
  // The first save makes the per-user folder, for the user alone.
  std::string notices;
  SettingsOnDisk store = LinuxSettings(
      [&notices](const app::Notice& notice) {
        notices += app::NoticeLine(notice, platform::Language::kEnglish) + '\n';
      },
      Refusing({path}));
  EXPECT_TRUE(store.Write({{"FAN", "SPEED", "1"}}, path)) << notices;
  EXPECT_EQ(ModeOf(Path("config")), 0700u);
  EXPECT_EQ(ModeOf(Path("config/brizel")), 0700u);
  EXPECT_EQ(ReadWholeFile(per_user), "[FAN]\r\nSPEED=1\r\n");
  EXPECT_EQ(ReadWholeFile(path), "[FAN]\r\n") << "the file beside the program is left as it was";
  EXPECT_EQ(SettingsFilesFor(path, Refusing({path})).read, per_user);
  EXPECT_EQ(SettingsFilesFor(path, Refusing({Path("exe")})).read, per_user);
}

// A directory that does not exist cannot be written by anyone, root included.
TEST_F(SettingsFileForTest, MovesToThePerUserFileWhenTheDirectoryIsMissing) {
  EXPECT_EQ(SettingsFilesFor(Path("gone/brizel.ini")).write, Path("config/brizel/brizel.ini"));
  EXPECT_FALSE(fs::exists(Path("gone")));
  EXPECT_EQ(SettingsFilesFor(Path("gone/fan.ini")).write, Path("config/brizel/fan.ini"));
}

TEST_F(SettingsFileForTest, RealPermissionBitsCloseTheDirectory) {
  if (geteuid() == 0) GTEST_SKIP() << "the permission bits do not bind root";
  ASSERT_EQ(chmod(Path("exe").c_str(), 0555), 0);
  EXPECT_EQ(SettingsFilesFor(Path("exe/brizel.ini")).write, Path("config/brizel/brizel.ini"));
}

TEST_F(SettingsFileForTest, UsesHomeConfigWithoutAnAbsoluteXdgConfigHome) {
  const std::string home_file = Path("home/.config/brizel/brizel.ini");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFilesFor(Path("gone/brizel.ini")).write, home_file) << "unset";
  setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(SettingsFilesFor(Path("gone/brizel.ini")).write, home_file) << "empty";
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(SettingsFilesFor(Path("gone/brizel.ini")).write, home_file) << "relative";
}

TEST_F(SettingsFileForTest, KeepsThePathWhenNoPerUserDirectoryCanBeMade) {
  const std::string path = Path("gone/brizel.ini");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(SettingsFilesFor(path).write, path) << "no HOME";
  setenv("HOME", Path("no-such-home").c_str(), 1);
  EXPECT_EQ(SettingsFilesFor(path).write, path) << "HOME missing";
  EXPECT_FALSE(fs::exists(Path("no-such-home"))) << "a home directory was made up";
  PutFile(Path("config"), "a file, not a directory");
  setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
  EXPECT_EQ(SettingsFilesFor(path).write, path) << "XDG_CONFIG_HOME is a file";
  setenv("XDG_CONFIG_HOME", Path("xdg").c_str(), 1);
  fs::create_directories(Path("xdg/brizel"));
  EXPECT_EQ(SettingsFilesFor(path, Refusing({Path("xdg/brizel")})).write, path) << "per-user directory closed";
  EXPECT_EQ(SettingsFilesFor(path, Refusing({Path("xdg")})).write, Path("xdg/brizel/brizel.ini"))
      << "the per-user folder is there already";
}

// An installed copy is told by what an install lays down beside it: its
// manual page or its desktop entry under <prefix>/share.
TEST_F(SettingsFileForTest, AnInstalledCopyIsToldByItsManualPageOrDesktopEntry) {
  const std::string path = Path("prefix/games/brizel.ini");
  fs::create_directories(Path("prefix/games"));
  EXPECT_FALSE(IsInstalledCopy(path)) << "an unpacked copy";
  for (const char* laid_down : {"share/man/man6/brizel.6", "share/man/man6/brizel.6.gz",
                                "share/applications/brizel.desktop"}) {
    SCOPED_TRACE(laid_down);
    const std::string file = Path(std::string("prefix/") + laid_down);
    fs::create_directories(fs::path(file).parent_path());
    PutFile(file, "");
    EXPECT_TRUE(IsInstalledCopy(path));
    EXPECT_FALSE(IsInstalledCopy(Path("prefix/games/fan.ini"))) << "another name";
    fs::remove(file);
  }
}

// An installed copy keeps to the per-user file, reads and writes, though it
// could write beside itself (as root can) and a file lies there; without
// any per-user folder it has no file at all, rather than one beside it.
TEST_F(SettingsFileForTest, AnInstalledCopyKeepsToThePerUserFileAlone) {
  const std::string path = Path("exe/brizel.ini");
  PutFile(path, "[FAN]\r\nSPEED=0\r\n");
  const SettingsFiles files = SettingsFilesFor(path, IsWritablePath, true);
  EXPECT_EQ(files.read, Path("config/brizel/brizel.ini"));
  EXPECT_EQ(files.write, Path("config/brizel/brizel.ini"));
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  const SettingsFiles none = SettingsFilesFor(path, IsWritablePath, true);
  EXPECT_EQ(none.read, "");
  EXPECT_EQ(none.write, "");
}

// One claim to a settings file: a second is refused, also through a link to
// the file, and the holder hears of it; another file is free, and so is the
// file once its claim is gone.
TEST_F(SettingsFileForTest, ASettingsFileIsClaimedOnceAtATime) {
  const std::string path = Path("exe/brizel.ini");
  PutFile(path, "[FAN]\r\n");
  ASSERT_EQ(symlink(path.c_str(), Path("exe/link.ini").c_str()), 0);
  auto first = std::make_unique<SettingsClaim>();
  EXPECT_TRUE(first->Claim(path));
  EXPECT_TRUE(first->Claim(path)) << "a claim held already";
  pollfd heard{first->socket(), POLLIN, 0};
  EXPECT_EQ(poll(&heard, 1, 0), 0) << "a call before any second start";
  SettingsClaim second;
  EXPECT_FALSE(second.Claim(path));
  // The holder hears of the refused claim: a call waits on its socket.
  EXPECT_EQ(poll(&heard, 1, 0), 1);
  EXPECT_FALSE(second.Claim(Path("exe/link.ini")));
  EXPECT_TRUE(second.Claim(Path("exe/fan.ini")));
  first.reset();
  SettingsClaim third;
  EXPECT_TRUE(third.Claim(path));
  // A path too long for a socket's name is claimed by its hash.
  const std::string deep = Path("exe/" + std::string(200, 'd') + ".ini");
  EXPECT_LT(ClaimName(deep).size(), 100u);
  EXPECT_TRUE(third.Claim(deep));
  EXPECT_FALSE(SettingsClaim().Claim(deep));
}

}  // namespace
}  // namespace brizel::backends::settings::posix
