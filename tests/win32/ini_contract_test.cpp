// The settings-file contract on Windows: the shared case table run against
// the system's own profile API (GetPrivateProfileStringA with a buffer of
// 511, spaces then trimmed; WritePrivateProfileStringA) and against Brizel's
// own reader and writer built for Windows; and files written by either read
// the same through the other.
#include <gtest/gtest.h>

#include "app/texts.h"
#include "backends/win32/windows_api.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "backends/settings/ini_bytes.h"
#include "backends/settings/ini_text.h"
#include "backends/win32/win32_platform.h"
#include "backends/win32/win32_settings_file.h"
#include "platform/settings_store.h"
#include "tests/ini/ini_cases.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace brizel {
namespace {

using ini_cases::Operation;
using ini_cases::ProfileCase;

// One folder for the process's files, gone when the process ends.
std::string ScratchFolder() {
  static const testsupport::TempFolder folder("brizel-ini");
  return folder.String();
}

void PutFile(const std::string& path, std::string_view text) { testsupport::WriteWholeFile(path, text); }

using testsupport::ReadWholeFile;

std::string TrimSpaces(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The system's read, as Brizel makes it.
std::string SystemRead(std::string_view section, std::string_view key, const std::string& path) {
  char buffer[512];
  std::fill(std::begin(buffer), std::end(buffer), ' ');
  const std::string s(section), k(key);
  GetPrivateProfileStringA(s.c_str(), k.c_str(), nullptr, buffer, 511, path.c_str());
  buffer[511] = '\0';
  return TrimSpaces(buffer);
}

void SystemWrite(std::string_view section, std::string_view key, std::string_view value,
                 const std::string& path) {
  const std::string s(section), k(key), v(value);
  WritePrivateProfileStringA(s.c_str(), k.c_str(), v.c_str(), path.c_str());
  // The system may hold the file in a cache of its own; make it write it out.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}

bool RunningOnWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Where Wine's profile API parts from the format (Windows itself keeps a
// file's layout and edits it in place; Wine rewrites the whole file in a
// layout of its own, so byte-for-byte writes are checked on Windows only).
// None of these touches a file that Brizel writes: its names and values are
// plain words and numbers.
struct Departure {
  std::string_view case_name;
  std::string_view what_wine_does;
};
constexpr Departure kWineDepartures[] = {
    {"empty key name reads nothing", "reads the value of a \"=3\" line for the empty key"},
    {"tabs around the value stay", "trims tabs around a value as well as spaces"},
    {"a line without '=' is no key", "takes a line without '=' as the key with an empty value"},
    {"add a key beside a line without '='",
     "takes the line without '=' as the key, so our added line is not read"},
    {"a NUL before a section's '['", "takes a line that begins with a NUL for no section"},
    {"a NUL before a key", "takes a line that begins with a NUL for no key"},
    {"replace after a NUL before the section, no second section",
     "takes a line that begins with a NUL for no section, and adds a second one"},
};

const Departure* WineDeparture(const ProfileCase& c) {
  if (!RunningOnWine()) return nullptr;
  for (const Departure& departure : kWineDepartures) {
    if (departure.case_name == c.name) return &departure;
  }
  return nullptr;
}

bool IsAscii(std::string_view text) {
  for (unsigned char ch : text) {
    if (ch >= 0x80) return false;
  }
  return true;
}

// Every section and key named in a file, by a plain scan of its lines.
std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> names;
  std::string section;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    at = end + 1;
    while (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t open = line.find('[');
    const std::size_t close = line.find(']');
    if (open == 0 && close != std::string::npos) {
      section = line.substr(1, close - 1);
    } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
      if (!section.empty()) names.emplace_back(section, line.substr(0, equals));
    }
  }
  return names;
}

class ProfileContract : public testing::TestWithParam<ProfileCase> {
 protected:
  void SetUp() override {
    path_ = NewPath();
    const ProfileCase& c = GetParam();
    if (!c.file_missing) PutFile(path_, c.before);
  }
  void TearDown() override {
    for (const std::string& path : paths_) DeleteFileA(path.c_str());
  }
  std::string NewPath() {
    std::string path = ScratchFolder() + "\\case-" + std::to_string(counter_++) + ".ini";
    DeleteFileA(path.c_str());
    paths_.push_back(path);
    return path;
  }

  std::string path_;
  std::vector<std::string> paths_;
  static inline int counter_ = 0;
};

class ProfileReads : public ProfileContract {};
class ProfileWrites : public ProfileContract {};

TEST_P(ProfileReads, OurOwnUnitBuiltForWindows) {
  const ProfileCase& c = GetParam();
  EXPECT_EQ(backends::settings::ReadProfileValue(c.before, c.section, c.key), c.expected);
}

TEST_P(ProfileWrites, OurOwnUnitBuiltForWindows) {
  const ProfileCase& c = GetParam();
  EXPECT_EQ(backends::settings::WriteProfileValue(c.before, c.section, c.key, c.value), c.expected);
}

TEST_P(ProfileReads, TheSystemReadsAsTheTableSays) {
  const ProfileCase& c = GetParam();
  if (const Departure* departure = WineDeparture(c)) GTEST_SKIP() << departure->what_wine_does;
  EXPECT_EQ(SystemRead(c.section, c.key, path_), c.expected);
  // The program reads through the wide-character API; for plain names that
  // is the same read.
  if (IsAscii(c.section) && IsAscii(c.key) && IsAscii(c.before)) {
    static backends::win32::Win32Platform platform(GetModuleHandleW(nullptr));
    EXPECT_EQ(TrimSpaces(platform.ReadSetting(std::string(c.section), std::string(c.key),
                                                   path_)),
              c.expected);
  }
}

TEST_P(ProfileWrites, TheSystemWritesAsTheTableSays) {
  const ProfileCase& c = GetParam();
  if (RunningOnWine()) GTEST_SKIP() << "Wine rewrites the whole file in its own layout";
  SystemWrite(c.section, c.key, c.value, path_);
  const std::optional<std::string> after = ReadWholeFile(path_);
  if (c.file_missing && c.expected.empty()) {
    EXPECT_FALSE(after.has_value()) << "no file should have been made";
  } else {
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*after, c.expected);
  }
}

// The same write made by the system and by our writer: both files read the
// same through both readers, for the key written and for every key the file
// held, and as the table's own result reads.
TEST_P(ProfileWrites, AFileWrittenByEitherReadsTheSameThroughBoth) {
  const ProfileCase& c = GetParam();
  if (!backends::settings::IsWritableName(c.section, c.key)) GTEST_SKIP() << "a write the format cannot hold";
  if (const Departure* departure = WineDeparture(c)) GTEST_SKIP() << departure->what_wine_does;

  const std::string& system_file = path_;
  SystemWrite(c.section, c.key, c.value, system_file);
  const std::string ours_file = NewPath();
  PutFile(ours_file, backends::settings::WriteProfileValue(c.before, c.section, c.key, c.value));
  const std::string system_text = ReadWholeFile(system_file).value_or("");
  const std::string ours_text = *ReadWholeFile(ours_file);

  auto names = NamesIn(c.before);
  names.emplace_back(c.section, c.key);
  for (const auto& [section, key] : names) {
    SCOPED_TRACE("[" + section + "] " + key);
    const std::string expected = backends::settings::ReadProfileValue(c.expected, section, key);
    EXPECT_EQ(SystemRead(section, key, system_file), expected) << "system file, system reader";
    EXPECT_EQ(backends::settings::ReadProfileValue(system_text, section, key), expected)
        << "system file, our reader";
    EXPECT_EQ(SystemRead(section, key, ours_file), expected) << "our file, system reader";
    EXPECT_EQ(backends::settings::ReadProfileValue(ours_text, section, key), expected) << "our file, our reader";
  }
}

// The files Brizel itself writes: its first-run defaults and its close, by
// either writer, read the same by both readers.
TEST(ProfileFiles, BrizelsOwnFilesReadTheSameWhoeverWroteThem) {
  const std::vector<std::array<std::string, 3>> writes = {
      {"FAN", "SPEED", "2"},    {"FAN", "POWER", "4"},    {"FAN", "REMOCON", "NO"},
      {"FAN", "COLOR", "0"},    {"KUBI", "SWITCH", "1"},  {"KUBI", "START", "1"},
      {"KUBI", "END", "12"},    {"KUBI", "HEI", "2"},     {"LocationR", "Left", "-120"},
      {"LocationR", "Top", "10350"}, {"FAN", "SPEED", "0"}, {"FAN", "POWER", "0"},
      {"FAN", "REMOCON", "YES"}, {"KUBI", "END", "6"},    {"Location", "Left", "-15"},
      {"Location", "Top", "7785"}, {"LocationR", "Left", "4500"}, {"LocationR", "Top", "0"}};
  const std::string system_file = ScratchFolder() + "\\brizel-system.ini";
  const std::string ours_file = ScratchFolder() + "\\brizel-ours.ini";
  DeleteFileA(system_file.c_str());
  std::string ours_text;
  for (const auto& [section, key, value] : writes) {
    SystemWrite(section, key, value, system_file);
    ours_text = backends::settings::WriteProfileValue(ours_text, section, key, value);
  }
  PutFile(ours_file, ours_text);
  const std::string system_text = *ReadWholeFile(system_file);
  for (const auto& [section, key, value] : writes) {
    SCOPED_TRACE("[" + section + "] " + key);
    std::string last;
    for (const auto& [s, k, v] : writes) {
      if (s == section && k == key) last = v;
    }
    EXPECT_EQ(SystemRead(section, key, system_file), last);
    EXPECT_EQ(SystemRead(section, key, ours_file), last);
    EXPECT_EQ(backends::settings::ReadProfileValue(system_text, section, key), last);
    EXPECT_EQ(backends::settings::ReadProfileValue(ours_text, section, key), last);
  }
  // Both lay the file out alike: sections in order of first write, keys in
  // order of first write, CRLF line ends.
  EXPECT_EQ(system_text, ours_text);
  DeleteFileA(system_file.c_str());
  DeleteFileA(ours_file.c_str());
}

// Saves through the program's own layer: a list of writes made on a copy
// and moved over the file at once.
class ProfileSaves : public testing::Test {
 protected:
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder_ + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
  }
  static backends::win32::Win32Platform& Platform() {
    static auto* platform = new backends::win32::Win32Platform(GetModuleHandleW(nullptr));
    return *platform;
  }

  const testsupport::TempFolder scratch_{"brizel-saves"};
  const std::string folder_ = scratch_.String();
  const std::string path_ = folder_ + "\\brizel.ini";
};

TEST_F(ProfileSaves, AListOfWritesIsOneFileInTheirOrderAndNoTemporaryStays) {
  PutFile(path_, "; mine\r\n[FAN]\r\nSPEED=1\r\n");
  const std::vector<platform::SettingWrite> writes = {
      {"FAN", "SPEED", "3"}, {"FAN", "POWER", "0"}, {"KUBI", "HEI", "1"},
      {"Location", "Left", "-15"}, {"Location", "Top", "7785"}, {"FAN", "SPEED", "2"}};
  Platform().WriteSettings(writes, path_);
  std::string expected = "; mine\r\n[FAN]\r\nSPEED=1\r\n";
  for (const auto& w : writes) expected = backends::settings::WriteProfileValue(expected, w.section, w.key, w.value);
  const std::string after = ReadWholeFile(path_).value_or("");
  for (const auto& w : writes) {
    EXPECT_EQ(backends::settings::ReadProfileValue(after, w.section, w.key),
              backends::settings::ReadProfileValue(expected, w.section, w.key)) << w.section << " " << w.key;
  }
  EXPECT_EQ(backends::settings::ReadProfileValue(after, "FAN", "SPEED"), "2");
  EXPECT_NE(after.find("; mine"), std::string::npos) << "the comment was lost";
  EXPECT_EQ(Entries(), std::vector<std::string>{"brizel.ini"});
  // A new file too.
  DeleteFileA(path_.c_str());
  Platform().WriteSettings(writes, path_);
  EXPECT_EQ(Platform().ReadSetting("KUBI", "HEI", path_), "1");
  EXPECT_EQ(Entries(), std::vector<std::string>{"brizel.ini"});
}

// Made a minute ago, as a killed save leaves it; a fresh one may be a
// running copy's save.
void MakeOld(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{};
  ticks.LowPart = now.dwLowDateTime, ticks.HighPart = now.dwHighDateTime;
  ticks.QuadPart -= 60ull * 10'000'000;
  const FILETIME old{ticks.LowPart, ticks.HighPart};
  SetFileTime(file, nullptr, nullptr, &old);
  CloseHandle(file);
}

TEST_F(ProfileSaves, StaleTemporariesGoAtTheFirstTouch) {
  PutFile(path_, "[FAN]\r\nSPEED=1\r\n");
  for (const char* name : {"\\.brizel.ini.Ab12Cd", "\\.brizel.ini.notours", "\\.other.ini.Ab12Cd"}) {
    PutFile(folder_ + name, "left by a killed save");
    MakeOld(folder_ + name);
  }
  PutFile(folder_ + "\\.brizel.ini.Fresh1", "a running save's");
  EXPECT_EQ(Platform().ReadSetting("FAN", "SPEED", path_), "1");
  EXPECT_EQ(Entries(), (std::vector<std::string>{".brizel.ini.Fresh1", ".brizel.ini.notours",
                                                 ".other.ini.Ab12Cd", "brizel.ini"}));
}

TEST_F(ProfileSaves, AUtf16FileStaysUtf16) {
  const std::string utf16 = std::string("\xFF\xFE", 2) +
      std::string("[\0F\0A\0N\0]\0\r\0\n\0S\0P\0E\0E\0D\0=\0" "2\0\r\0\n\0", 32);
  PutFile(path_, utf16);
  EXPECT_EQ(Platform().ReadSetting("FAN", "SPEED", path_), "2");
  Platform().WriteSettings({{"FAN", "SPEED", "3"}, {"KUBI", "HEI", "1"}}, path_);
  const std::string after = ReadWholeFile(path_).value_or("");
  EXPECT_EQ(after.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(backends::settings::ReadFileValue(after, "FAN", "SPEED"), "3");
  EXPECT_EQ(backends::settings::ReadFileValue(after, "KUBI", "HEI"), "1");
}

// What the layer tells the user, gathered rather than shown in message boxes.
struct Told {
  std::vector<std::string> lines;
  backends::settings::SettingsOnDisk store = backends::win32::WindowsSettings([this](const app::Notice& notice) {
    lines.push_back(app::NoticeLine(notice, platform::Language::kEnglish));
  });
};

// A read-only file stays as it is, and its settings go to the per-user file
// in %APPDATA%\Brizel, read from there from then on.
TEST_F(ProfileSaves, AReadOnlyFileIsLeftAloneAndTheSaveGoesToAppData) {
  const std::string appdata = folder_ + "\\appdata";
  CreateDirectoryA(appdata.c_str(), nullptr);
  SetEnvironmentVariableA("APPDATA", appdata.c_str());
  PutFile(path_, "[FAN]\r\nSPEED=1\r\nPOWER=0\r\n");
  SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY);
  Told told;
  EXPECT_EQ(told.store.Read("FAN", "SPEED", path_), "1");
  EXPECT_TRUE(told.store.Write({{"FAN", "SPEED", "3"}}, path_));
  EXPECT_EQ(ReadWholeFile(path_), "[FAN]\r\nSPEED=1\r\nPOWER=0\r\n");
  const std::string per_user = appdata + "\\Brizel\\brizel.ini";
  EXPECT_EQ(backends::settings::ReadFileValue(ReadWholeFile(per_user).value_or(""), "FAN", "SPEED"), "3");
  EXPECT_EQ(backends::settings::ReadFileValue(ReadWholeFile(per_user).value_or(""), "FAN", "POWER"), "0");
  EXPECT_EQ(told.store.Read("FAN", "SPEED", path_), "3");
  EXPECT_TRUE(told.lines.empty());
  // A writable copy beside it keeps to its own file, the per-user file there or not.
  SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  Told writable;
  EXPECT_EQ(writable.store.Read("FAN", "SPEED", path_), "1");
  EXPECT_TRUE(writable.store.Write({{"FAN", "SPEED", "2"}}, path_));
  EXPECT_EQ(ReadWholeFile(path_), "[FAN]\r\nSPEED=2\r\nPOWER=0\r\n");
  EXPECT_EQ(backends::settings::ReadFileValue(ReadWholeFile(per_user).value_or(""), "FAN", "SPEED"), "3");
  SetEnvironmentVariableA("APPDATA", nullptr);
  DeleteFileA(per_user.c_str());
  RemoveDirectoryA((appdata + "\\Brizel").c_str());
  RemoveDirectoryA(appdata.c_str());
}

// A copy that saves beside itself makes nothing in %APPDATA%.
TEST_F(ProfileSaves, AFileBesideTheProgramMakesNoPerUserFolder) {
  const std::string appdata = folder_ + "\\appdata";
  CreateDirectoryA(appdata.c_str(), nullptr);
  SetEnvironmentVariableA("APPDATA", appdata.c_str());
  Told told;
  EXPECT_EQ(told.store.Read("FAN", "POWER", path_), "");
  EXPECT_TRUE(told.store.Write({{"FAN", "POWER", "4"}}, path_));
  EXPECT_EQ(ReadWholeFile(path_), "[FAN]\r\nPOWER=4\r\n");
  EXPECT_EQ(GetFileAttributesA((appdata + "\\Brizel").c_str()), INVALID_FILE_ATTRIBUTES);
  SetEnvironmentVariableA("APPDATA", nullptr);
  RemoveDirectoryA(appdata.c_str());
}

// A file saved on Linux: UTF-8 without a mark, LF line ends, a Japanese
// comment first and a section of someone else's. Whatever the code page, it
// is read as UTF-8 and every line that the save does not own stays byte for byte.
TEST_F(ProfileSaves, AUtf8FileFromLinuxKeepsItsBytesAndLineEnds) {
  const std::string mine = "; \xE6\x89\x87\xE9\xA2\xA8\xE6\xA9\x9F\n"
                           "[\xE4\xBB\x96]\nname=\xE6\x97\xA5\xE6\x9C\xAC\n";
  PutFile(path_, mine + "[FAN]\nSPEED=1\n");
  EXPECT_EQ(Platform().ReadSetting("\xE4\xBB\x96", "name", path_), "\xE6\x97\xA5\xE6\x9C\xAC");
  ASSERT_TRUE(Platform().WriteSettings({{"FAN", "SPEED", "3"}, {"KUBI", "HEI", "1"}}, path_));
  EXPECT_EQ(ReadWholeFile(path_), mine + "[FAN]\nSPEED=3\n[KUBI]\nHEI=1\n");
}

// Under a Japanese code page (932, as LANG=ja_JP.UTF-8 gives Wine): a
// Shift-JIS file, whose second bytes may be '\\' or '[', is read in it, a
// value of its own written in it, and its other lines kept byte for byte.
// The run that sets BRIZEL_CODE_PAGE to 932 must get that code page.
TEST_F(ProfileSaves, AShiftJisFileIsReadAndWrittenInCodePage932) {
  char wanted[16] = {};
  if (GetEnvironmentVariableA("BRIZEL_CODE_PAGE", wanted, sizeof wanted) > 0) {
    ASSERT_EQ(std::to_string(GetACP()), wanted) << "the run did not get its code page";
  }
  if (GetACP() != 932) GTEST_SKIP() << "code page " << GetACP() << ", not 932";
  const std::string comment = "; \x95\x5C\x8E\xA6\r\n";  // 表示
  PutFile(path_, comment + "[\x83\x5C]\r\nname=\x93\xFA\x96\x7B\r\n[FAN]\r\nSPEED=1\r\n");
  EXPECT_EQ(Platform().ReadSetting("\xE3\x82\xBD", "name", path_), "\xE6\x97\xA5\xE6\x9C\xAC");
  ASSERT_TRUE(Platform().WriteSettings(
      {{"FAN", "SPEED", "2"}, {"\xE3\x82\xBD", "name", "\xE8\xA1\xA8"}}, path_));
  EXPECT_EQ(ReadWholeFile(path_), comment + "[\x83\x5C]\r\nname=\x95\x5C\r\n[FAN]\r\nSPEED=2\r\n");
  EXPECT_EQ(SystemRead("\x83\x5C", "name", path_), "\x95\x5C") << "the profile API reads it so too";
}

// A file of the ANSI code page (no UTF-8) is read in it, and its lines that
// a save does not own stay byte for byte.
TEST_F(ProfileSaves, AnAnsiFileIsReadInTheCodePageAndKept) {
  const std::string ansi = "; caf\xE9 \x81\xFF\r\n[FAN]\r\nSPEED=1\r\n";
  PutFile(path_, ansi);
  EXPECT_EQ(Platform().ReadSetting("FAN", "SPEED", path_), "1");
  ASSERT_TRUE(Platform().WriteSettings({{"FAN", "SPEED", "2"}}, path_));
  EXPECT_EQ(ReadWholeFile(path_), "; caf\xE9 \x81\xFF\r\n[FAN]\r\nSPEED=2\r\n");
}

// A file over 1 MiB is named when it is read and never written; a save that
// would carry a file past 1 MiB is refused and named, the file kept whole; a
// folder in the file's place is named too.
TEST_F(ProfileSaves, WhatCannotBeReadOrSavedIsNamedAndLeftWhole) {
  Told told;
  const std::string large = "[FAN]\r\nSPEED=1\r\n" + std::string(platform::kMaxSettingsFileSize, ';');
  PutFile(path_, large);
  EXPECT_EQ(told.store.Read("FAN", "SPEED", path_), "");
  EXPECT_FALSE(told.store.Write({{"FAN", "SPEED", "3"}}, path_));
  EXPECT_EQ(ReadWholeFile(path_), large);
  ASSERT_EQ(told.lines.size(), 2u);
  EXPECT_NE(told.lines[0].find("cannot be read"), std::string::npos) << told.lines[0];
  EXPECT_NE(told.lines[1].find("could not be saved"), std::string::npos) << told.lines[1];
  for (const std::string& line : told.lines) EXPECT_NE(line.find(path_), std::string::npos) << line;

  const std::string nearly = "[FAN]\r\nSPEED=1\r\n;" + std::string(platform::kMaxSettingsFileSize - 28, ';') + "\r\n";
  PutFile(path_, nearly);
  told.lines.clear();
  EXPECT_FALSE(told.store.Write({{"Location", "Left", "300"}}, path_));
  EXPECT_EQ(ReadWholeFile(path_), nearly);
  ASSERT_EQ(told.lines.size(), 1u);
  EXPECT_NE(told.lines[0].find("1 MiB"), std::string::npos) << told.lines[0];
  EXPECT_EQ(Entries(), std::vector<std::string>{"brizel.ini"});

  DeleteFileA(path_.c_str());
  CreateDirectoryA(path_.c_str(), nullptr);
  Told next_run;
  EXPECT_FALSE(next_run.store.Write({{"FAN", "SPEED", "3"}}, path_));
  ASSERT_EQ(next_run.lines.size(), 2u);
  EXPECT_NE(next_run.lines[0].find("it is a folder"), std::string::npos) << next_run.lines[0];
  EXPECT_NE(next_run.lines[1].find("could not be saved"), std::string::npos) << next_run.lines[1];
  RemoveDirectoryA(path_.c_str());
}

// One program per settings file: a second claim on the same file (spelt in
// another case) is refused and named; another file is free.
TEST_F(ProfileSaves, ASecondClaimOnTheSameFileIsRefused) {
  Told first, second;
  EXPECT_TRUE(first.store.Claim(path_));
  std::string other_case = path_;
  for (char& c : other_case) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_FALSE(second.store.Claim(other_case));
  ASSERT_EQ(second.lines.size(), 1u);
  EXPECT_NE(second.lines[0].find("already runs"), std::string::npos) << second.lines[0];
  EXPECT_TRUE(second.store.Claim(folder_ + "\\fan.ini"));
}

std::vector<ProfileCase> CasesOf(Operation operation) {
  std::vector<ProfileCase> cases;
  for (const ProfileCase& c : ini_cases::kProfileCases) {
    if (c.operation == operation) cases.push_back(c);
  }
  return cases;
}

std::string CaseName(const testing::TestParamInfo<ProfileCase>& info) {
  std::string name;
  for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReads, testing::ValuesIn(CasesOf(Operation::kRead)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Cases, ProfileWrites, testing::ValuesIn(CasesOf(Operation::kWrite)),
                         CaseName);

}  // namespace
}  // namespace brizel
