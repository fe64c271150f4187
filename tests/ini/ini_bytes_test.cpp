// The file's bytes: byte-order marks, UTF-16LE and CR-only lines, read and
// written back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "backends/settings/ini_bytes.h"

namespace brizel::backends::settings {
namespace {

using namespace std::string_literals;

// UTF-16LE units of a text given as UTF-16 code units.
std::string Units(std::u16string_view units) {
  std::string out;
  for (char16_t u : units) {
    // The low byte goes first, so U+6247 becomes 47 62 and '[' becomes 5B 00. Units are not
    // checked for pairing, which lets the cases build lone surrogates.
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::string expected;  // FAN/SPEED
};

// A value from a UTF-16LE file comes back as UTF-8: the units 47 62 read as E6 89 87, and a
// surrogate pair as one four-byte character. A mark after the first line break stays in front of
// '[', so that line opens no section. Without a mark, the zero bytes between the letters keep the
// names from matching. The mixed case gives 2 whether or not its lone CR ends a line.
TEST(FileBytes, ReadsEveryEncodingAndLineEnd) {
  const ReadCase cases[] = {
      {"plain", "[FAN]\r\nSPEED=2\r\n", "2"},
      {"UTF-8 BOM", "\xEF\xBB\xBF[FAN]\r\nSPEED=2\r\n", "2"},
      {"only a BOM", "\xEF\xBB\xBF", ""},
      {"a BOM further on is text", "\n\xEF\xBB\xBF[FAN]\r\nSPEED=2\r\n", ""},
      {"UTF-16LE", "\xFF\xFE" + Units(u"[FAN]\r\nSPEED=2\r\n"), "2"},
      {"UTF-16LE, non-ASCII value", "\xFF\xFE" + Units(u"[FAN]\nSPEED=\u6247\U0001F300\n"),
       "\xE6\x89\x87\xF0\x9F\x8C\x80"},
      {"UTF-16LE, odd last byte", "\xFF\xFE" + Units(u"[FAN]\nSPEED=2") + "\x41", "2"},
      {"UTF-16 without a BOM is bytes", Units(u"[FAN]\nSPEED=2\n"), ""},
      {"CR-only lines", "[FAN]\rSPEED=2\rPOWER=0\r", "2"},
      {"CR-only, no last line end", "[KUBI]\rHEI=1\r[FAN]\rSPEED=2", "2"},
      {"mixed line ends", "[FAN]\rPOWER=0\nSPEED=2\r\n", "2"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadFileValue(c.bytes, "FAN", "SPEED"), c.expected);
  }
}

struct WriteCase {
  const char* name;
  std::string before;
  std::string after;  // after FAN/SPEED=3, KUBI/HEI=1
};

// An odd last byte stays last: new lines go in before the "!", not after it. Where the last line
// has no end, one is added before the new section, in the file's own style.
TEST(FileBytes, WritesKeepTheEncodingAndTheLineEnds) {
  const WriteCase cases[] = {
      {"UTF-8 BOM kept, no second section", "\xEF\xBB\xBF[FAN]\r\nSPEED=2\r\n",
       "\xEF\xBB\xBF[FAN]\r\nSPEED=3\r\n[KUBI]\r\nHEI=1\r\n"},
      {"UTF-16LE stays UTF-16LE", "\xFF\xFE" + Units(u"; \u6247\r\n[FAN]\r\nSPEED=2\r\n"),
       "\xFF\xFE" + Units(u"; \u6247\r\n[FAN]\r\nSPEED=3\r\n[KUBI]\r\nHEI=1\r\n")},
      {"a lone surrogate and an odd byte stay", "\xFF\xFE" + Units(u"[A]\r\nX=\xD800\r\n[FAN]\r\nSPEED=2") + "!",
       "\xFF\xFE" + Units(u"[A]\r\nX=\xD800\r\n[FAN]\r\nSPEED=3\r\n[KUBI]\r\nHEI=1\r\n") + "!"},
      {"CR-only lines get CR-only lines", "[FAN]\rSPEED=2\r", "[FAN]\rSPEED=3\r[KUBI]\rHEI=1\r"},
      {"CR-only without a last line end", "[FAN]\rSPEED=2", "[FAN]\rSPEED=3\r[KUBI]\rHEI=1\r"},
      {"a key added to a CR-only section", "[KUBI]\rEND=6\r[FAN]\rPOWER=0\r",
       "[KUBI]\rEND=6\rHEI=1\r[FAN]\rPOWER=0\rSPEED=3\r"},
  };
  // Both writes go through one call. In the first five cases SPEED is replaced and KUBI is added
  // as a new section; in the last both sections exist, so each gets only a key.
  const std::vector<platform::SettingWrite> writes = {{"FAN", "SPEED", "3"}, {"KUBI", "HEI", "1"}};
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> after = WriteFileValues(c.before, writes);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*after, c.after);
    // A second identical save changes nothing.
    EXPECT_EQ(WriteFileValues(*after, writes), after);
  }
}

TEST(FileBytes, AUtf16FileTakesUtf8AndRefusesWhatIsNot) {
  const std::string file = "\xFF\xFE" + Units(u"[FAN]\r\nSPEED=2\r\n");
  // The value is handed over as UTF-8 and stored as one UTF-16 unit, 47 62.
  const std::optional<std::string> stored = WriteFileValues(file, {{"FAN", "SPEED", "\xE6\x89\x87"}});
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, "\xFF\xFE" + Units(u"[FAN]\r\nSPEED=\u6247\r\n"));
  // Bytes that are no UTF-8, a surrogate's three bytes, an overlong form.
  for (const std::string& value : {"\xFF"s, "\xE6\x89"s, "\xED\xA0\x80"s, "\xC0\xAF"s}) {
    // POWER=0 could be stored by itself, but the bad value after it refuses the whole list, so no
    // half of a save comes out.
    EXPECT_FALSE(WriteFileValues(file, {{"FAN", "POWER", "0"}, {"FAN", "SPEED", value}}).has_value());
  }
  // In a file of bytes any bytes go.
  EXPECT_TRUE(WriteFileValues("[FAN]\r\n", {{"FAN", "SPEED", "\xFF"}}).has_value());
  // A name the format cannot hold refuses the whole list.
  EXPECT_FALSE(WriteFileValues("", {{"FAN", "SPEED", "1"}, {"FAN", "", "1"}}).has_value());
}

TEST(FileBytes, DecodeThenEncodeGivesTheSameBytes) {
  // The last entry needs its s suffix, or the string would end before the NUL. Its FF FE stands
  // after another byte and so is no mark.
  const std::string files[] = {
      "",
      "\xEF\xBB\xBF",
      "\xFF\xFE",
      "\xFF\xFE" + Units(u"\xDC00\xD800x\xD800"),  // lone surrogates, a pair in the wrong order
      "\xFF\xFE" + Units(u"\U0001F300") + "\x7F",
      "\x80\xFF\xFE\r\r\n\0"s,
  };
  for (const std::string& bytes : files) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_EQ(Encode(Decode(bytes)), bytes);
  }
}

// A code page of its own for the test: each byte from 0x80 is the letter
// U+0100 + byte (U+0180..U+01FF); no other letter beyond ASCII.
class LatinExtended : public CodePage {
 public:
  std::string ToUtf8(std::string_view bytes) const override {
    std::string out;
    for (char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) {
        out += c;
      } else {
        out += static_cast<char>(0xC4 + ((0x100 + b) >> 6) - 4);
        out += static_cast<char>(0x80 | ((0x100 + b) & 0x3F));
      }
    }
    return out;
  }
  std::optional<std::string> FromUtf8(std::string_view text) const override {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      if (b < 0x80) {
        out += text[i];
        continue;
      }
      if (i + 1 >= text.size() || (b != 0xC6 && b != 0xC7)) return std::nullopt;
      const unsigned code = ((b & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
      out += static_cast<char>(code - 0x100);
    }
    return out;
  }
};

// A file without a mark is UTF-8 when it is UTF-8, whatever the system's code
// page; else the code page's, read in it, and the lines a write does not own
// go back byte for byte, their line ends too.
TEST(FileBytes, AFileWithoutAMarkIsUtf8OrTheCodePages) {
  const LatinExtended code_page;
  const std::string utf8 = "; \xE6\x89\x87\n[\xE4\xBB\x96]\nk=\xE6\x97\xA5\n[FAN]\nSPEED=1\n";
  EXPECT_EQ(Decode(utf8, &code_page).encoding, Encoding::kBytes);
  EXPECT_EQ(ReadFileValue(utf8, "\xE4\xBB\x96", "k", &code_page), "\xE6\x97\xA5");
  EXPECT_EQ(WriteFileValues(utf8, {{"FAN", "SPEED", "3"}, {"KUBI", "HEI", "1"}}, &code_page),
            "; \xE6\x89\x87\n[\xE4\xBB\x96]\nk=\xE6\x97\xA5\n[FAN]\nSPEED=3\n[KUBI]\nHEI=1\n");

  const std::string ansi = "; \x81\xFF\r\n[\x90]\r\nk=\xE9\r\n[FAN]\r\nSPEED=1\r\n";
  EXPECT_EQ(Decode(ansi, &code_page).encoding, Encoding::kCodePage);
  EXPECT_EQ(ReadFileValue(ansi, "\xC6\x90", "k", &code_page), "\xC7\xA9") << "U+0190, U+01E9";
  EXPECT_EQ(WriteFileValues(ansi, {{"FAN", "SPEED", "2"}, {"\xC6\x90", "k", "\xC6\x81"}}, &code_page),
            "; \x81\xFF\r\n[\x90]\r\nk=\x81\r\n[FAN]\r\nSPEED=2\r\n");
  EXPECT_EQ(WriteFileValues(ansi, {{"FAN", "SPEED", "\xE6\x97\xA5"}}, &code_page), std::nullopt)
      << "a character the code page lacks";
  // Plain ASCII is the code page's: text a write brings goes in it.
  EXPECT_EQ(WriteFileValues("[FAN]\r\n", {{"FAN", "NAME", "\xC6\xA0"}}, &code_page),
            "[FAN]\r\nNAME=\xA0\r\n");
}

}  // namespace
}  // namespace brizel::backends::settings
