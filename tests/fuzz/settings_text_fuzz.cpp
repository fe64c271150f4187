// libFuzzer target: the settings file's text layer (bytes, encodings, the
// format) under any file and any write.
//
// The input is a section, a key and a value (each ended by a backslash and
// one more character, as FuzzedDataProvider reads them), then the file's
// bytes. Properties:
// - reading never fails: every read returns, at most 510 characters;
// - a write the layer takes reads back as what Get_Ini would give of it;
// - every other key reads as before, and the bytes that changed lie within
//   one line of the old text (a value replaced) or nowhere (lines added);
// - a second identical write changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "backends/settings/ini_bytes.h"
#include "backends/settings/ini_text.h"
#include "tests/fuzz/check_property.h"

namespace {

using brizel::backends::settings::Decode;
using brizel::backends::settings::JoinLines;
using brizel::backends::settings::ReadFileValue;
using brizel::backends::settings::WriteFileValues;

std::string_view Trim(std::string_view text, std::string_view blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// What may stand around a name and is no part of it: blanks, and NUL.
constexpr std::string_view kAroundNames{" \t\0", 3};

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a, kAroundNames);
  b = Trim(b, kAroundNames);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// What a read gives of a value as it was written.
std::string ReadBackOf(std::string_view value) {
  value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
  return std::string(Trim(value, " ").substr(0, brizel::backends::settings::kMaxValueLength));
}

// Section and key names the text holds, by a plain scan, and the program's own.
std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> names = {
      {"FAN", "SPEED"}, {"FAN", "POWER"}, {"KUBI", "HEI"}, {"Location", "Left"}};
  std::string section;
  for (std::size_t at = 0; at < text.size() && names.size() < 64;) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(at, end - at), kAroundNames);
    at = end + 1;
    if (!line.empty() && line.front() == '[' && line.rfind(']') != std::string_view::npos) {
      section = line.substr(1, line.rfind(']') - 1);
    } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
      names.emplace_back(section, line.substr(0, equals));
    }
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = input.ConsumeRandomLengthString(64);
  const std::string key = input.ConsumeRandomLengthString(64);
  const std::string value = input.ConsumeRandomLengthString(600);
  const std::string before = input.ConsumeRemainingBytesAsString();

  const std::vector<std::pair<std::string, std::string>> names = NamesIn(JoinLines(Decode(before).lines));
  for (const auto& [s, k] : names) Check(ReadFileValue(before, s, k).size() <= brizel::backends::settings::kMaxValueLength);

  const std::vector<brizel::platform::SettingWrite> writes = {{section, key, value}};
  const std::optional<std::string> after = WriteFileValues(before, writes);
  if (!after) return 0;
  Check(brizel::backends::settings::IsWritableName(section, key));
  Check(ReadFileValue(*after, section, key) == ReadBackOf(value));
  for (const auto& [s, k] : names) {
    if (SameName(s, section) && SameName(k, key)) continue;
    Check(ReadFileValue(*after, s, k) == ReadFileValue(before, s, k));
  }
  // Only one line of the old text changed, if any.
  const std::string old_text = JoinLines(Decode(before).lines),
                    new_text = JoinLines(Decode(*after).lines);
  std::size_t prefix = 0;
  while (prefix < old_text.size() && prefix < new_text.size() && old_text[prefix] == new_text[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < old_text.size() - prefix && suffix < new_text.size() - prefix &&
         old_text[old_text.size() - 1 - suffix] == new_text[new_text.size() - 1 - suffix])
    ++suffix;
  Check(old_text.substr(prefix, old_text.size() - suffix - prefix).find_first_of("\r\n") ==
        std::string::npos);
  Check(Decode(*after).encoding == Decode(before).encoding);
  Check(WriteFileValues(*after, writes) == after);
  return 0;
}
