// The file's bytes: byte-order marks, UTF-16LE and CR-only lines, read and
// written back.
#include <gtest/gtest.h>

#include <string>

#include "backends/ini/ini_bytes.h"

namespace brizel::ini {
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

}  // namespace
}  // namespace brizel::ini
