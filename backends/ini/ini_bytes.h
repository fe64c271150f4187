// The settings file as bytes: its encoding, and reads and writes of whole files.
//
// Most files are plain bytes (ASCII, or whatever code page wrote them). Two
// encodings are recognised by their byte-order mark, as the Windows profile
// API does: UTF-8 with a BOM, and UTF-16LE with a BOM. Such a file is read as
// UTF-8 text and written back in its own encoding with its BOM, so an
// editor's file stays that editor's file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store.h"

namespace brizel::ini {

enum class Encoding { kBytes, kUtf8WithBom, kUtf16LeWithBom };

struct DecodedFile {
  Encoding encoding = Encoding::kBytes;
  // The text the format functions see: the bytes after the BOM, or the
  // UTF-16 text as UTF-8 (a lone surrogate as the three bytes of its code
  // point, so that it goes back as it came).
  std::string text;
  // UTF-16: an odd last byte, kept as it is.
  std::string odd_byte;
};

DecodedFile Decode(std::string_view bytes);
// The bytes of `file`; nothing when its text cannot be stored in its
// encoding (UTF-16 and text that is not UTF-8, which only a write can bring).
std::optional<std::string> Encode(const DecodedFile& file);

// The value of `key` in `section` of a file of these bytes (ReadProfileValue
// of its text). Never fails: any bytes are a file, most of them without keys.
std::string ReadFileValue(std::string_view bytes, std::string_view section, std::string_view key);

// The bytes of the file after `writes`, in order (WriteProfileValue on its
// text, the encoding kept). Nothing when one of them cannot be stored: a name
// that IsWritableName refuses, or text that the encoding cannot hold. Then no
// write of the list counts.
std::optional<std::string> WriteFileValues(std::string_view bytes,
                                           const std::vector<platform::SettingWrite>& writes);

}  // namespace brizel::ini
