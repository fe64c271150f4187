#include "backends/settings/ini_text.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace brizel::backends::settings {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// What may stand around a name and is no part of it: blanks, and NUL, which
// no name can hold (IsWritableName), so a stray one hides no section or key.
bool IsFiller(char c) { return IsBlank(c) || c == '\0'; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A name without the spaces and tabs around it.
std::string_view TrimName(std::string_view name) {
  std::size_t begin = 0;
  std::size_t end = name.size();
  while (begin < end && IsFiller(name[begin])) ++begin;
  while (end > begin && IsFiller(name[end - 1])) --end;
  return name.substr(begin, end - begin);
}

bool SameName(std::string_view a, std::string_view b) {
  a = TrimName(a);
  b = TrimName(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

enum class Kind { kBlank, kComment, kSection, kKey, kOther };

struct ParsedLine {
  Kind kind = Kind::kOther;
  std::string_view name;        // section or key name, untrimmed
  std::size_t value_begin = 0;  // kKey: offset in the line's text just past the '='
};

ParsedLine Parse(std::string_view content) {
  std::size_t first = 0;
  while (first < content.size() && IsFiller(content[first])) ++first;
  if (first == content.size()) return {Kind::kBlank, {}, 0};
  if (content[first] == ';') return {Kind::kComment, {}, 0};
  if (content[first] == '[') {
    // The name runs to the line's last ']'; a '[' line without one is ignored.
    const std::size_t close = content.rfind(']');
    if (close == kNone || close < first) return {Kind::kOther, {}, 0};
    return {Kind::kSection, content.substr(first + 1, close - first - 1), 0};
  }
  const std::size_t equals = content.find('=', first);
  if (equals == kNone) return {Kind::kOther, {}, 0};
  return {Kind::kKey, content.substr(first, equals - first), equals + 1};
}

// What a read returns of the raw text after a key's '='.
std::string ValueText(std::string_view raw) {
  // A profile buffer is a C string: it ends at the first NUL.
  raw = raw.substr(0, raw.find('\0'));
  std::size_t begin = 0;
  std::size_t end = raw.size();
  while (begin < end && raw[begin] == ' ') ++begin;
  while (end > begin && raw[end - 1] == ' ') --end;
  raw = raw.substr(begin, end - begin);
  return std::string(raw.substr(0, kMaxValueLength));
}

// The line end that new lines get: the one of the file's first line.
std::string_view LineEndOf(const Lines& lines) {
  if (lines.empty() || lines.front().end.empty()) return "\r\n";
  const std::string& first = lines.front().end;
  if (first.front() == '\n') return "\n";
  // A file whose first line ends at the end of the text tells nothing by its CR.
  if (first.back() == '\n' || lines.size() == 1) return "\r\n";
  return "\r";
}

// Gives `line` a line end before a line is added after it, unless it has one.
void EndLine(Line& line, std::string_view line_end) {
  if (line.end.empty()) {
    line.end = line_end;
  } else if (line.end.back() == '\r' && line_end != "\r") {
    // A line that stops at a CR only needs its LF, in a file of CRLF lines.
    line.end += '\n';
  }
}

Line NewLine(std::string text, std::string_view line_end) {
  return Line{std::move(text), std::string(line_end), std::nullopt};
}

constexpr std::string_view kLineBreaks{"\r\n\0", 3};

}  // namespace

bool IsWritableName(std::string_view section, std::string_view key) {
  if (section.find_first_of(kLineBreaks) != kNone || key.find_first_of(kLineBreaks) != kNone) {
    return false;
  }
  section = TrimName(section);
  key = TrimName(key);
  if (section.empty() || key.empty()) return false;
  if (section.find_first_of(kLineBreaks) != kNone) return false;
  if (key.find_first_of(kLineBreaks) != kNone || key.find('=') != kNone) return false;
  // Such a line would read as a comment or a section.
  return key.front() != ';' && key.front() != '[';
}

Lines SplitLines(std::string_view text) {
  Lines lines;
  for (std::size_t at = 0; at < text.size();) {
    // A line ends at its first CR or LF; its line end is that run of CRs and
    // the one LF after them, if any (CRLF, LF, and the CR alone of old files).
    const std::size_t content_end = std::min(text.find_first_of("\r\n", at), text.size());
    std::size_t end = content_end;
    while (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    lines.push_back({std::string(text.substr(at, content_end - at)),
                     std::string(text.substr(content_end, end - content_end)), std::nullopt});
    at = end;
  }
  return lines;
}

std::string JoinLines(const Lines& lines) {
  std::string text;
  for (const Line& line : lines) text += line.text + line.end;
  return text;
}

std::string ReadProfileValue(const Lines& lines, std::string_view section, std::string_view key) {
  if (TrimName(section).empty() || TrimName(key).empty()) return {};
  bool in_section = false;
  for (const Line& line : lines) {
    const ParsedLine parsed = Parse(line.text);
    if (parsed.kind == Kind::kSection) {
      // Only the section's first occurrence is looked at.
      if (in_section) return {};
      in_section = SameName(parsed.name, section);
    } else if (in_section && parsed.kind == Kind::kKey && SameName(parsed.name, key)) {
      return ValueText(std::string_view(line.text).substr(parsed.value_begin));
    }
  }
  return {};
}

std::string ReadProfileValue(std::string_view file_text, std::string_view section,
                             std::string_view key) {
  return ReadProfileValue(SplitLines(file_text), section, key);
}

void WriteProfileValue(Lines& lines, std::string_view section, std::string_view key,
                       std::string_view value) {
  if (!IsWritableName(section, key)) return;
  value = value.substr(0, value.find_first_of(kLineBreaks));
  const std::string_view line_end = LineEndOf(lines);

  bool in_section = false;
  std::size_t last_content = 0;  // the line that a new key goes after
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    const ParsedLine parsed = Parse(line.text);
    if (parsed.kind == Kind::kSection) {
      if (in_section) break;
      in_section = SameName(parsed.name, section);
      if (in_section) last_content = i;
      continue;
    }
    if (!in_section) continue;
    if (parsed.kind == Kind::kKey && SameName(parsed.name, key)) {
      // Keep "key =" and the spaces after it as they are; replace the rest.
      // A value that brings spaces of its own replaces those spaces too, or
      // each identical write would add to them.
      std::size_t value_begin = parsed.value_begin;
      if (!value.starts_with(' ')) {
        while (value_begin < line.text.size() && line.text[value_begin] == ' ') ++value_begin;
      }
      line.text = line.text.substr(0, value_begin) + std::string(value);
      line.bytes.reset();
      return;
    }
    if (parsed.kind != Kind::kBlank && parsed.kind != Kind::kComment) last_content = i;
  }

  std::string key_line(TrimName(key));
  key_line += '=';
  key_line += value;
  if (in_section) {
    EndLine(lines[last_content], line_end);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last_content) + 1,
                 NewLine(key_line, line_end));
    return;
  }
  if (!lines.empty()) EndLine(lines.back(), line_end);
  std::string section_line = "[";
  section_line += TrimName(section);
  section_line += ']';
  lines.push_back(NewLine(std::move(section_line), line_end));
  lines.push_back(NewLine(key_line, line_end));
}

std::string WriteProfileValue(std::string_view file_text, std::string_view section,
                              std::string_view key, std::string_view value) {
  if (!IsWritableName(section, key)) return std::string(file_text);
  Lines lines = SplitLines(file_text);
  WriteProfileValue(lines, section, key, value);
  return JoinLines(lines);
}

}  // namespace brizel::backends::settings
