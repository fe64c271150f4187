/*
 * Converts the raw bytes of a settings file to lines of UTF-8 text and back, so that values can be
 * read and written without regard to the file's encoding. Decode settles the encoding, and Encode
 * follows the one it recorded. A read stops after decoding; a write decodes, edits the lines in
 * memory and encodes the result, and any failure on the way yields nothing instead of a partly
 * changed file.
 */
#include "backends/settings/ini_bytes.h"

#include <cstdint>

#include "backends/settings/ini_text.h"

namespace brizel::backends::settings {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

// Shifts out six bits for each continuation byte: 0x20AC becomes E2 82 AC. Surrogates are not
// refused here, so 0xD800 becomes ED A0 80, which Utf8ToUtf16Le can turn back into the same unit.
void PutUtf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// `unit` must fit in 16 bits; callers split larger code points into surrogates first.
void PutUtf16Le(std::string& out, std::uint32_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  auto unit_at = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
  };
  // Stops before an odd last byte, which Decode keeps separately.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const std::uint32_t unit = unit_at(i);
    if (IsHighSurrogate(unit) && i + 3 < bytes.size() && IsLowSurrogate(unit_at(i + 2))) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      PutUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unit_at(i + 2) - 0xDC00));
      // Skips the low half; the loop's own step skips the high one.
      i += 2;
    } else {
      PutUtf8(out, unit);  // a lone surrogate too, as its own code point
    }
  }
  return out;
}

// Nothing when `text` is not UTF-8. The three bytes of a lone surrogate pass
// where `surrogates_allowed` (they came from the file itself).
std::optional<std::string> Utf8ToUtf16Le(std::string_view text, bool surrogates_allowed) {
  std::string out;
  // Enough for any input: one byte of ASCII grows to two, and longer sequences never more than
  // double.
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    std::uint32_t code_point = 0;
    if (lead < 0x80) {
      length = 1, code_point = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code_point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code_point = lead & 0x07;
    } else {
      // Ends here for a continuation byte without a lead, and for C0, C1 and F5 to FF, which begin
      // no valid sequence.
      return std::nullopt;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code_point = (code_point << 6) | (next & 0x3F);
    }
    // Overlong forms and code points beyond Unicode are no UTF-8.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // E0 80 AF gives 0x2F, below the 0x800 that three bytes must reach, and F4 90 80 80 gives
    // 0x110000; both are refused.
    if (code_point < kLeast[length] || code_point > 0x10FFFF) return std::nullopt;
    if (!surrogates_allowed && (IsHighSurrogate(code_point) || IsLowSurrogate(code_point)))
      return std::nullopt;
    if (code_point >= 0x10000) {
      // The reverse of the pairing above: 0x1F600 leaves 0xF600, whose upper ten bits give D83D
      // and lower ten DE00.
      PutUtf16Le(out, 0xD800 + ((code_point - 0x10000) >> 10));
      PutUtf16Le(out, 0xDC00 + ((code_point - 0x10000) & 0x3FF));
    } else {
      PutUtf16Le(out, code_point);
    }
    i += static_cast<std::size_t>(length);
  }
  return out;
}

bool IsAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The lines of `bytes` as the code page reads them, each with its bytes. A
// line ends at a CR or LF byte: no code page the system uses for files puts
// either inside a character.
Lines CodePageLines(std::string_view bytes, const CodePage& code_page) {
  Lines lines = SplitLines(bytes);
  for (Line& line : lines) {
    if (IsAscii(line.text)) continue;
    // The bytes must be saved before the text is overwritten. ASCII lines need no copy, since
    // Encode writes their text unchanged.
    line.bytes = line.text;
    line.text = code_page.ToUtf8(*line.bytes);
  }
  return lines;
}

}  // namespace

DecodedFile Decode(std::string_view bytes, const CodePage* code_page) {
  DecodedFile file;
  if (bytes.starts_with(kUtf8Bom)) {
    file.encoding = Encoding::kUtf8WithBom;
    file.lines = SplitLines(bytes.substr(kUtf8Bom.size()));
  } else if (bytes.starts_with(kUtf16LeBom)) {
    file.encoding = Encoding::kUtf16LeWithBom;
    bytes.remove_prefix(kUtf16LeBom.size());
    if (bytes.size() % 2 != 0) file.odd_byte = bytes.back();
    file.lines = SplitLines(Utf16LeToUtf8(bytes));
  } else if (code_page != nullptr && (IsAscii(bytes) || !Utf8ToUtf16Le(bytes, false))) {
    // Plain ASCII too, so that text a write brings goes in the code page, as
    // the system's profile API writes it.
    file.encoding = Encoding::kCodePage;
    file.lines = CodePageLines(bytes, *code_page);
  } else {
    // Reached without a code page, or with one when the bytes are valid UTF-8 beyond ASCII. The
    // encoding keeps its default, kBytes.
    file.lines = SplitLines(bytes);
  }
  return file;
}

std::optional<std::string> Encode(const DecodedFile& file, const CodePage* code_page) {
  std::string out;
  switch (file.encoding) {
    case Encoding::kBytes:
      return JoinLines(file.lines);
    case Encoding::kUtf8WithBom:
      return std::string(kUtf8Bom) + JoinLines(file.lines);
    case Encoding::kCodePage:
      for (const Line& line : file.lines) {
        // Saved bytes win over the text, so an edit must reset them, as WriteProfileValue does, or
        // it would be lost here.
        if (line.bytes) {
          out += *line.bytes;
        } else if (IsAscii(line.text) || code_page == nullptr) {
          out += line.text;
        } else if (std::optional<std::string> bytes = code_page->FromUtf8(line.text)) {
          out += *bytes;
        } else {
          return std::nullopt;
        }
        // Line ends are held apart from the saved bytes, so one added to an untouched last line is
        // still written.
        out += line.end;
      }
      return out;
    case Encoding::kUtf16LeWithBom: {
      // Surrogates are let through because the file may have held lone ones; WriteFileValues has
      // already refused them in new text.
      std::optional<std::string> units = Utf8ToUtf16Le(JoinLines(file.lines), true);
      if (!units) return std::nullopt;
      return std::string(kUtf16LeBom) + *units + file.odd_byte;
    }
  }
  return std::nullopt;
}

std::string ReadFileValue(std::string_view bytes, std::string_view section, std::string_view key,
                          const CodePage* code_page) {
  return ReadProfileValue(Decode(bytes, code_page).lines, section, key);
}

std::optional<std::string> WriteFileValues(std::string_view bytes,
                                           const std::vector<platform::SettingWrite>& writes,
                                           const CodePage* code_page) {
  DecodedFile file = Decode(bytes, code_page);
  for (const platform::SettingWrite& write : writes) {
    // WriteProfileValue silently ignores such a name, so the refusal has to be reported from here.
    // Earlier edits touched only the local `file` and are dropped with it.
    if (!IsWritableName(write.section, write.key)) return std::nullopt;
    if (file.encoding == Encoding::kUtf16LeWithBom) {
      // Text that is no UTF-8 has no place in a UTF-16 file.
      for (std::string_view text : {write.section, write.key, write.value}) {
        if (!Utf8ToUtf16Le(text, false)) return std::nullopt;
      }
    }
    // Later writes see the lines left by earlier ones, so of two writes to the same key the last
    // value stays.
    WriteProfileValue(file.lines, write.section, write.key, write.value);
  }
  return Encode(file, code_page);
}

}  // namespace brizel::backends::settings
