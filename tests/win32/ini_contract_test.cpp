// The settings-file contract on Windows: the shared case table run against
// the system's own profile API (GetPrivateProfileStringA with a buffer of
// 511, spaces then trimmed; WritePrivateProfileStringA) and against Brizel's
// own reader and writer built for Windows; and files written by either read
// the same through the other.
#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ini/ini_text.h"
#include "platform/win32/win32_platform.h"
#include "tests/ini/ini_cases.h"

namespace brizel {
namespace {

using ini_cases::Operation;
using ini_cases::ProfileCase;

std::string TempFolder() {
  static const std::string folder = [] {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string path = std::string(temp) + "brizel-ini-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
  }();
  return folder;
}

void PutFile(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::optional<std::string> FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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

class ProfileContract : public testing::TestWithParam<ProfileCase> {
 protected:
  void SetUp() override {
    path_ = TempFolder() + "\\case-" + std::to_string(counter_++) + ".ini";
    DeleteFileA(path_.c_str());
    const ProfileCase& c = GetParam();
    if (!c.file_missing) PutFile(path_, c.before);
  }
  void TearDown() override { DeleteFileA(path_.c_str()); }

  std::string path_;
  static inline int counter_ = 0;
};

TEST_P(ProfileContract, OurOwnUnitBuiltForWindows) {
  const ProfileCase& c = GetParam();
  if (c.operation == Operation::kRead) {
    EXPECT_EQ(ini::ReadProfileValue(c.before, c.section, c.key), c.expected);
  } else {
    EXPECT_EQ(ini::WriteProfileValue(c.before, c.section, c.key, c.value), c.expected);
  }
}

TEST_P(ProfileContract, TheSystemsProfileApi) {
  const ProfileCase& c = GetParam();
  if (c.operation == Operation::kRead) {
    EXPECT_EQ(SystemRead(c.section, c.key, path_), c.expected);
  } else {
    SystemWrite(c.section, c.key, c.value, path_);
    const std::optional<std::string> after = FileText(path_);
    if (c.file_missing && c.expected.empty()) {
      EXPECT_FALSE(after.has_value()) << "no file should have been made";
    } else {
      ASSERT_TRUE(after.has_value());
      EXPECT_EQ(*after, c.expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileContract, testing::ValuesIn(ini_cases::kProfileCases),
                         [](const testing::TestParamInfo<ProfileCase>& info) {
                           std::string name;
                           for (char ch : info.param.name) {
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name + "_" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace brizel
