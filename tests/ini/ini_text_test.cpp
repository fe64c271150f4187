// The format as text: the shared case table, hostile files, and round trips
// over many generated files.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <string_view>

#include "backends/settings/ini_text.h"
#include "platform/settings_store.h"
#include "tests/ini/ini_cases.h"

namespace brizel::backends::settings {
namespace {

using ini_cases::Operation;
using ini_cases::ProfileCase;

std::string CaseName(const testing::TestParamInfo<ProfileCase>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// A value that a write stores and a read gives back unchanged.
bool IsPlainValue(std::string_view value) {
  return value.size() <= kMaxValueLength && value.find_first_of(std::string_view("\r\n\0", 3)) ==
         std::string_view::npos && (value.empty() || (value.front() != ' ' && value.back() != ' '));
}

class ProfileTextCase : public testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileTextCase, GivesTheExpectedResult) {
  const ProfileCase& c = GetParam();
  if (c.operation == Operation::kRead) {
    EXPECT_EQ(ReadProfileValue(c.before, c.section, c.key), c.expected);
    return;
  }
  const std::string after = WriteProfileValue(c.before, c.section, c.key, c.value);
  EXPECT_EQ(after, c.expected);
  if (IsWritableName(c.section, c.key) && IsPlainValue(c.value)) {
    EXPECT_EQ(ReadProfileValue(after, c.section, c.key), c.value) << "the write does not read back";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileTextCase, testing::ValuesIn(ini_cases::kProfileCases),
                         CaseName);

// The first run writes its defaults into a missing file, one key at a time.
TEST(ProfileText, FirstRunDefaultsMakeTheFileInListOrder) {
  struct Write {
    const char* section;
    const char* key;
    const char* value;
  };
  const Write writes[] = {{"FAN", "SPEED", "2"},  {"FAN", "POWER", "4"},   {"FAN", "REMOCON", "NO"},
                          {"FAN", "COLOR", "0"},  {"KUBI", "SWITCH", "1"}, {"KUBI", "START", "1"},
                          {"KUBI", "END", "12"},  {"KUBI", "HEI", "2"},    {"LocationR", "Left", "-120"},
                          {"LocationR", "Top", "0"}, {"FAN", "SPEED", "3"}};
  std::string text;
  for (const Write& w : writes) text = WriteProfileValue(text, w.section, w.key, w.value);
  EXPECT_EQ(text,
            "[FAN]\r\nSPEED=3\r\nPOWER=4\r\nREMOCON=NO\r\nCOLOR=0\r\n"
            "[KUBI]\r\nSWITCH=1\r\nSTART=1\r\nEND=12\r\nHEI=2\r\n"
            "[LocationR]\r\nLeft=-120\r\nTop=0\r\n");
}

// Files no program writes: each read must neither crash nor read past the
// text, and a write into them must still read back.
TEST(ProfileText, HostileFilesOfAMegabyte) {
  constexpr std::size_t kMegabyte = platform::kMaxSettingsFileSize;
  const std::string long_value(kMegabyte, 'v');
  const std::string cases[] = {
      "[FAN]\r\nSPEED=" + long_value,
      std::string(kMegabyte, 'x') + "\r\n[FAN]\r\nSPEED=2\r\n",
      std::string(kMegabyte, '['),
      std::string(kMegabyte, '=') + "\n[FAN]\nSPEED" + std::string(kMegabyte, '='),
      std::string(kMegabyte, '\0'),
      std::string(kMegabyte, '\r'),
      std::string(kMegabyte, '\n'),
      std::string(kMegabyte, '\xFF'),
      "[" + std::string(kMegabyte, ' ') + "FAN" + std::string(kMegabyte, '\t') + "]\nSPEED=2",
  };
  const std::string expected_reads[] = {long_value.substr(0, kMaxValueLength),
                                        "2",
                                        "",
                                        std::string(kMaxValueLength, '='),
                                        "",
                                        "",
                                        "",
                                        "",
                                        "2"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ReadProfileValue(cases[i], "FAN", "SPEED"), expected_reads[i]);
    const std::string written = WriteProfileValue(cases[i], "FAN", "SPEED", "1");
    EXPECT_EQ(ReadProfileValue(written, "FAN", "SPEED"), "1");
    EXPECT_EQ(ReadProfileValue(WriteProfileValue(cases[i], "KUBI", "HEI", "0"), "KUBI", "HEI"), "0");
  }
}

// Generated files of the format's own characters and junk: a write must read
// back, a second one change nothing, and every other key must read as it did
// before.
TEST(ProfileText, WritesReadBackAndLeaveOtherKeysInGeneratedFiles) {
  const std::string_view pieces[] = {
      "[", "]", "=", ";", "\r", "\n", "\r\n", " ", "\t", std::string_view("\0", 1), "\x80", "\xFF",
      "a", "A", "k", "K", "l", "v", "[a]", "[A]\r\n", "[ b ]\n", "k=", "K = v\n", "l=1\r\n", ";k=0\n",
  };
  const std::string_view sections[] = {"a", "A", "b", "c"};
  const std::string_view keys[] = {"k", "K", "l", "m"};
  const std::string_view values[] = {"", "v", "1", "x y", "\t2", " v "};
  std::mt19937 random(20241220);
  auto pick = [&random](const auto& list) {
    return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)];
  };

  for (int round = 0; round < 3000; ++round) {
    std::string before;
    const int length = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < length; ++i) before += pick(pieces);
    const std::string_view section = pick(sections);
    const std::string_view key = pick(keys);
    const std::string_view value = pick(values);
    const std::string after = WriteProfileValue(before, section, key, value);

    SCOPED_TRACE(testing::Message() << "file " << testing::PrintToString(before) << ", write ["
                                    << section << "] " << key << "=" << value);
    // A read trims the spaces around a value.
    ASSERT_EQ(ReadProfileValue(after, section, key), value == " v " ? "v" : value);
    ASSERT_EQ(WriteProfileValue(after, section, key, value), after) << "a second write changed the file";
    for (std::string_view other_section : sections) {
      for (std::string_view other_key : keys) {
        // Every name here is one ASCII letter, so case folding is a bit.
        const bool written_pair = (other_section[0] | 0x20) == (section[0] | 0x20) &&
                                  (other_key[0] | 0x20) == (key[0] | 0x20);
        if (written_pair) continue;
        ASSERT_EQ(ReadProfileValue(after, other_section, other_key),
                  ReadProfileValue(before, other_section, other_key))
            << "[" << other_section << "] " << other_key << " changed";
      }
    }
  }
}

}  // namespace
}  // namespace brizel::backends::settings
