// The settings file as bytes: its encoding, and reads and writes of whole files.
//
// Two encodings are recognised by their byte-order mark, as the Windows
// profile API does: UTF-8 with a BOM, and UTF-16LE with a BOM. Such a file is
// read as UTF-8 text and written back in its own encoding with its BOM, so an
// editor's file stays that editor's file. A file without a mark is UTF-8 when
// it is UTF-8 (a file saved on Linux); otherwise its bytes are text of the
// system's code page, where the system has one (Windows' ANSI code page, as
// its profile API reads them), or the text itself where it has none (Linux).
//
// A save decodes the bytes once into lines, edits the lines as text and
// encodes them once; a line that no write touches goes back as it came, byte
// for byte, whatever its code page makes of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/settings/ini_text.h"
#include "platform/settings_store.h"

namespace brizel::backends::settings {

// The system's code page, between its bytes and UTF-8 text.
class CodePage {
 public:
  virtual ~CodePage() = default;
  // The text of `bytes` (never fails: what cannot be told comes out as the
  // system's stand-in character).
  virtual std::string ToUtf8(std::string_view bytes) const = 0;
  // The bytes of `text`; nothing when the code page cannot hold all of it.
  virtual std::optional<std::string> FromUtf8(std::string_view text) const = 0;
};

enum class Encoding {
  kBytes,         // no mark: the bytes are the text (UTF-8, or anything where no code page is)
  kCodePage,      // no mark, no UTF-8 (or plain ASCII): the system's code page
  kUtf8WithBom,
  kUtf16LeWithBom,
};

struct DecodedFile {
  Encoding encoding = Encoding::kBytes;
  // The text the format functions see: the bytes after the BOM, the code
  // page's text as UTF-8 (each line with its bytes), or the UTF-16 text as
  // UTF-8 (a lone surrogate as the three bytes of its code point, so that it
  // goes back as it came).
  Lines lines;
  // UTF-16: an odd last byte, kept as it is.
  std::string odd_byte;
};

// `code_page`: the system's, or none (the bytes of a file without a mark are its text).
DecodedFile Decode(std::string_view bytes, const CodePage* code_page = nullptr);
// The bytes of `file`; nothing when its text cannot be stored in its
// encoding (UTF-16 or a code page and text that it cannot hold, which only a
// write can bring).
std::optional<std::string> Encode(const DecodedFile& file, const CodePage* code_page = nullptr);

// The value of `key` in `section` of a file of these bytes (ReadProfileValue
// of its text). Never fails: any bytes are a file, most of them without keys.
std::string ReadFileValue(std::string_view bytes, std::string_view section, std::string_view key,
                          const CodePage* code_page = nullptr);

// The bytes of the file after `writes`, in order (WriteProfileValue on its
// lines, the encoding kept). Nothing when one of them cannot be stored: a name
// that IsWritableName refuses, or text that the encoding cannot hold. Then no
// write of the list counts.
std::optional<std::string> WriteFileValues(std::string_view bytes,
                                           const std::vector<platform::SettingWrite>& writes,
                                           const CodePage* code_page = nullptr);

}  // namespace brizel::backends::settings
