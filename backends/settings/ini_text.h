// The initialisation-file format as text: read one value, write one value.
//
// A file is lines of "[section]" and "key=value". Section and key names match
// without regard to ASCII case and to the spaces, tabs and NULs around them
// (no name holds a NUL, so a stray one hides nothing); only
// the first occurrence of a section counts, and in it the first line of the
// key. A line whose first non-blank character is ';' is a comment; a line
// without '=' inside a section, and every line before the first section, is
// ignored. Lines end in LF, CRLF or a CR alone (a line ends at its first CR
// or LF; the CRs there and one LF after them are its line end).
//
// This is the text after decoding (see ini_bytes.h); nothing here touches a
// file, ini_file.h does that.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store.h"

namespace brizel::backends::settings {

// One line of a file: its text, its line end ("\r\n", "\n", one or more
// "\r", or nothing on the last line), and the bytes its text came from where
// the file's encoding cannot give them back from the text (a code page), so
// a line that no write touches is written back byte for byte.
struct Line {
  std::string text;
  std::string end;
  std::optional<std::string> bytes;
};
using Lines = std::vector<Line>;

// The text's lines, and the text of lines.
Lines SplitLines(std::string_view text);
std::string JoinLines(const Lines& lines);

// The most characters a read returns, as a 511-character profile buffer holds.
inline constexpr std::size_t kMaxValueLength = platform::kMaxSettingLength;

// The value of `key` in `section`: the text after the line's '=', without
// leading and trailing spaces (tabs stay), cut at a NUL byte and then to its
// first kMaxValueLength characters. Empty when the section or the key is
// missing, or when `section` or `key` is empty.
std::string ReadProfileValue(std::string_view file_text, std::string_view section,
                             std::string_view key);
std::string ReadProfileValue(const Lines& lines, std::string_view section, std::string_view key);

// `file_text` with `key` in `section` set to `value`:
// - an existing key line keeps everything up to its '=' and the spaces after
//   it (so the key's spelling in the file stays; the spaces only when the
//   value does not begin with one) and gets the new value;
// - a missing key is added as "key=value" after the last line of its section
//   that is neither blank nor a comment (the section line itself when there
//   is none), so blank lines and comments at the section's end stay after it;
// - a missing section is added as "[section]" and "key=value" at the end.
// Every other byte stays as it was. New lines end like the file's first line;
// a file without any line end gets CRLF, as Windows writes, so one file reads
// the same on both systems.
// `value` is stored up to its first CR, LF or NUL (one line holds no more).
// A write that the format cannot hold returns the text unchanged: an empty
// section or key, a section or key with CR, LF or NUL, or a key with '=' or
// starting with ';' or '['. See IsWritableName.
std::string WriteProfileValue(std::string_view file_text, std::string_view section,
                              std::string_view key, std::string_view value);
// The same on lines, in place: the line it changes, and the lines it adds,
// lose their `bytes`; every other line stays as it is.
void WriteProfileValue(Lines& lines, std::string_view section, std::string_view key,
                       std::string_view value);

// Whether WriteProfileValue can store `key` in `section` so that it reads back.
bool IsWritableName(std::string_view section, std::string_view key);

}  // namespace brizel::backends::settings
