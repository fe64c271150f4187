// Reads and writes of the initialisation-file format, as data.
//
// Every implementation of the profile-string operations runs this very table:
// the text functions, the file functions, and on Windows the system's own
// GetPrivateProfileStringA (buffer of 511, leading and trailing spaces then
// removed) and WritePrivateProfileStringA. A case that the system answers
// differently shows where the formats part.
//
// Each case starts from a file holding `before` (or no file at all when
// `file_missing`). A read expects `expected` as the value; a write expects
// `expected` as the whole file afterwards (and, when `file_missing` and the
// write cannot be stored, still no file).
#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>

namespace brizel::ini_cases {

using namespace std::string_view_literals;

// Describes the format's rules as rows built at compile time, which a parameterised test runs one
// by one. The operation of a row decides whether its expected text is compared with a single value
// or with the whole file. Every view in a row points into a string literal or into one of the
// constant long-value files, so rows can be copied freely and outlive any test. The file test
// builds its test names from the row names with each character that is no letter or digit turned
// into '_', so two names must differ in more than punctuation.
enum class Operation { kRead, kWrite };

// Rows fill these fields by position, and six of the eight are string views. A field put in the
// middle or swapped with its neighbour would still compile and shift texts into the wrong place,
// so new fields belong at the end with a default, as file_missing has.
struct ProfileCase {
  std::string_view name;
  Operation operation;
  // A plain literal turns into a view that ends at its first NUL. Rows with a NUL inside therefore
  // carry the sv suffix; without it "\0\0\0\r\n[FAN]..." would be an empty file and the case would
  // test nothing.
  std::string_view before;
  // Passed on exactly as written here, blanks included. A read of " FAN " has to find [FAN], while
  // a write to the section " " has to be refused, since nothing is left of the name after
  // trimming.
  std::string_view section;
  std::string_view key;
  std::string_view value;  // writes only
  // For a refused write this repeats `before`, which shows that not a byte changed. The row does
  // not say whether the call reports success; the file test takes that from IsWritableName.
  std::string_view expected;
  // An empty `before` alone means a file of zero bytes that exists. Only this flag leaves the file
  // out, which matters for refused writes: they must not create one.
  bool file_missing = false;
};

// Test failures name the case.
inline void PrintTo(const ProfileCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

// "[FAN]\r\nSPEED=" and a value of `Length` letters, "abc...zab...".
template <std::size_t Length>
struct LongValueFile {
  // Thirteen characters: 5 for "[FAN]", 2 for the line end and 6 for "SPEED=". The value starts at
  // offset 13, and Value() relies on that.
  static constexpr std::string_view kHead = "[FAN]\r\nSPEED=";
  static constexpr std::string_view kTail = "\r\n";
  // Sized to the character with no room for a closing NUL, so sizeof is the length of the file: 13
  // + 510 + 2 = 525 for the shortest one.
  char text[kHead.size() + Length + kTail.size()]{};

  // One running index goes through head, letters and tail and ends exactly at the size of the
  // array. As this runs in a constant expression, a step past the end would fail to compile.
  constexpr LongValueFile() {
    std::size_t at = 0;
    for (char c : kHead) text[at++] = c;
    // The alphabet starts again after 'z': index 25 is 'z' and index 26 is 'a'. Neighbouring
    // letters differ, so a value read from one place too far on does not match. The 510th letter
    // is 'p' (509 % 26 = 15) and the 511th is 'q'.
    for (std::size_t i = 0; i < Length; ++i) text[at++] = static_cast<char>('a' + i % 26);
    for (char c : kTail) text[at++] = c;
  }
  // The view points into this object's own array, so it is good only while the object lives. The
  // constants below live as long as the program.
  constexpr std::string_view Text() const { return {text, sizeof text}; }
  // The first `length` letters of the value, which is how a row states the shortened result. Keep
  // `length` within Length: Value(511) of the 510-letter file would take in the CR of the line
  // end.
  constexpr std::string_view Value(std::size_t length) const { return Text().substr(kHead.size(), length); }
};

// Exactly at the limit: a buffer of 511 holds 510 characters and the closing NUL, so nothing may
// be lost.
inline constexpr LongValueFile<510> kValueOf510;
// The smallest value that has to be cut; only its last letter, 'q', goes. A limit that is off by
// one shows here or in the case before.
inline constexpr LongValueFile<511> kValueOf511;
// Well past the limit: the last 90 letters are dropped, and the read still returns the first 510
// instead of failing or coming back empty.
inline constexpr LongValueFile<600> kValueOf600;

using enum Operation;

// Some rules show only when rows are compared. Replacing keeps the blanks before the old value but
// not those after it: "SPEED = 2   " becomes "SPEED = 3". If the new value brings its own leading
// space, that one takes the place of the old: " 3 " gives "SPEED = 3 ", not two spaces. An added
// key goes after the last line of its section that is neither blank nor a trailing comment, and a
// junk line counts as such a line. Its line end copies the file's first line, not its neighbour.
// With repeated names, reads and writes both use the first.
inline constexpr ProfileCase kProfileCases[] = {
    // --- reads: names ---
    {"names ignore case", kRead, "[fan]\r\nspeed=3\r\n", "FAN", "SPEED", "", "3"},
    {"names ignore case the other way", kRead, "[FAN]\r\nSPEED=3\r\n", "Fan", "Speed", "", "3"},
    {"spaces and tabs around names", kRead, "[ FAN\t]\r\n  SPEED \t=3\r\n", "FAN", "SPEED", "", "3"},
    {"requested names are trimmed too", kRead, "[FAN]\r\nSPEED=3\r\n", " FAN ", " SPEED ", "", "3"},
    {"empty key name reads nothing", kRead, "[FAN]\r\n=3\r\n", "FAN", "", "", ""},
    {"empty section name reads nothing", kRead, "[]\r\nSPEED=3\r\n", "", "SPEED", "", ""},

    // --- reads: values ---
    {"spaces around the value go", kRead, "[FAN]\r\nSPEED = 3   \r\n", "FAN", "SPEED", "", "3"},
    {"tabs around the value stay", kRead, "[FAN]\r\nSPEED=\t3\t\r\n", "FAN", "SPEED", "", "\t3\t"},
    {"spaces inside the value stay", kRead, "[FAN]\r\nSPEED= 1  2 \r\n", "FAN", "SPEED", "", "1  2"},
    {"a value of only spaces is empty", kRead, "[FAN]\r\nSPEED=     \r\n", "FAN", "SPEED", "", ""},
    {"key with an empty value", kRead, "[FAN]\r\nSPEED=\r\n", "FAN", "SPEED", "", ""},
    {"a value may hold '=' and ';'", kRead, "[FAN]\r\nSPEED=a=b ; c\r\n", "FAN", "SPEED", "", "a=b ; c"},
    {"a 510-character value reads whole", kRead, kValueOf510.Text(), "FAN", "SPEED", "",
     kValueOf510.Value(510)},
    {"a 511-character value reads 510", kRead, kValueOf511.Text(), "FAN", "SPEED", "",
     kValueOf511.Value(510)},
    {"a 600-character value reads 510", kRead, kValueOf600.Text(), "FAN", "SPEED", "",
     kValueOf600.Value(510)},

    // --- reads: line ends ---
    {"LF lines", kRead, "[FAN]\nSPEED=3\nPOWER=4\n", "FAN", "POWER", "", "4"},
    {"CRLF before LF lines", kRead, "[FAN]\r\nSPEED=3\nPOWER=4\n", "FAN", "SPEED", "", "3"},
    {"a lone CR at the end is no part of the value", kRead, "[FAN]\r\nSPEED=3\r", "FAN", "SPEED", "",
     "3"},
    {"last line without a line end", kRead, "[FAN]\r\nSPEED=3", "FAN", "SPEED", "", "3"},

    // --- reads: missing things ---
    {"missing file", kRead, "", "FAN", "SPEED", "", "", true},
    {"empty file", kRead, "", "FAN", "SPEED", "", ""},
    {"missing section", kRead, "[KUBI]\r\nSPEED=3\r\n", "FAN", "SPEED", "", ""},
    {"missing key", kRead, "[FAN]\r\nPOWER=4\r\n", "FAN", "SPEED", "", ""},
    {"a key of the next section is not the section's", kRead,
     "[KUBI]\r\nSTART=1\r\n[FAN]\r\nPOWER=4\r\n", "KUBI", "POWER", "", ""},
    {"keys before the first section belong to none", kRead, "SPEED=1\r\n[FAN]\r\n", "FAN", "SPEED",
     "", ""},
    {"a line without '=' is no key", kRead, "[FAN]\r\nSPEED\r\nSPEED=2\r\n", "FAN", "SPEED", "", "2"},

    // --- reads: comments and repeats ---
    {"a commented key is no key", kRead, "[FAN]\r\n;SPEED=1\r\n  ; SPEED=0\r\nSPEED=2\r\n", "FAN",
     "SPEED", "", "2"},
    {"a commented section is no section", kRead, "[FAN]\r\n;[KUBI]\r\nSPEED=2\r\n", "FAN", "SPEED",
     "", "2"},
    {"text after the section's ']'", kRead, "[FAN] extra\r\nSPEED=2\r\n", "FAN", "SPEED", "", "2"},
    {"first of a repeated key", kRead, "[FAN]\r\nSPEED=1\r\nspeed=2\r\n", "FAN", "SPEED", "", "1"},
    {"first of a repeated section", kRead,
     "[FAN]\r\nSPEED=1\r\n[KUBI]\r\nHEI=2\r\n[FAN]\r\nSPEED=3\r\nPOWER=0\r\n", "FAN", "SPEED", "", "1"},
    {"a key of a repeated section only is missing", kRead,
     "[FAN]\r\nSPEED=1\r\n[KUBI]\r\nHEI=2\r\n[FAN]\r\nSPEED=3\r\nPOWER=0\r\n", "FAN", "POWER", "", ""},

    // --- reads: hostile files ---
    {"a NUL ends the value", kRead, "[FAN]\r\nSPEED=1\0 2\r\n"sv, "FAN", "SPEED", "", "1"},
    {"a NUL in a section name", kRead, "[F\0AN]\r\nSPEED=1\r\n"sv, "FAN", "SPEED", "", ""},
    {"NULs before the section", kRead, "\0\0\0\r\n[FAN]\r\nSPEED=1\r\n"sv, "FAN", "SPEED", "", "1"},
    // A NUL can be part of no name: on a line before one, it hides nothing.
    {"a NUL before a section's '['", kRead, "[FAN]\r\nSPEED=1\r\n\0[KUBI]\r\nHEI=2\r\n"sv, "KUBI",
     "HEI", "", "2"},
    {"a NUL before a key", kRead, "[FAN]\r\n\0 SPEED=2\r\n"sv, "FAN", "SPEED", "", "2"},
    {"bytes from 0x80 in names and values", kRead, "[\xE6\x89\x87]\r\nK\xFF=\x80\xFE\r\n",
     "\xE6\x89\x87", "K\xFF", "", "\x80\xFE"},
    {"lines of only '[' or '='", kRead, "[\r\n=\r\n[FAN]\r\n[\r\n=\r\n==\r\nSPEED=2\r\n", "FAN",
     "SPEED", "", "2"},
    {"a '[' line without ']' opens no section", kRead, "[FAN\r\nSPEED=2\r\n", "FAN", "SPEED", "", ""},
    {"a ']' before the '['", kRead, "]FAN[\r\nSPEED=2\r\n", "FAN", "SPEED", "", ""},

    // --- writes: replacing ---
    {"replace after a NUL before the section, no second section", kWrite,
     "[FAN]\r\nSPEED=1\r\n\0[KUBI]\r\nHEI=2\r\n"sv, "KUBI", "HEI", "1",
     "[FAN]\r\nSPEED=1\r\n\0[KUBI]\r\nHEI=1\r\n"sv},
    {"replace in place, the rest byte for byte", kWrite,
     "; Brizel\r\n[fan]\r\nSpeed=2\r\nPOWER=4\r\n\r\n[KUBI]\r\nHEI=2\r\n", "FAN", "SPEED", "3",
     "; Brizel\r\n[fan]\r\nSpeed=3\r\nPOWER=4\r\n\r\n[KUBI]\r\nHEI=2\r\n"},
    {"replace keeps 'key = ' spacing", kWrite, "[FAN]\r\nSPEED = 2   \r\n", "FAN", "SPEED", "3",
     "[FAN]\r\nSPEED = 3\r\n"},
    {"replace in spaced names", kWrite, "[ FAN ]\r\n SPEED =2\r\n", "fan", "speed", "3",
     "[ FAN ]\r\n SPEED =3\r\n"},
    {"replace an empty value", kWrite, "[FAN]\r\nSPEED=\r\n", "FAN", "SPEED", "3",
     "[FAN]\r\nSPEED=3\r\n"},
    {"replace with an empty value", kWrite, "[FAN]\r\nSPEED=2\r\n", "FAN", "SPEED", "",
     "[FAN]\r\nSPEED=\r\n"},
    {"replace in an LF file", kWrite, "[FAN]\nSPEED=2\nPOWER=4\n", "FAN", "SPEED", "3",
     "[FAN]\nSPEED=3\nPOWER=4\n"},
    {"replace keeps each line's own line end", kWrite, "[FAN]\r\nSPEED=2\nPOWER=4\r\n", "FAN",
     "POWER", "0", "[FAN]\r\nSPEED=2\nPOWER=0\r\n"},
    {"replace the first of a repeated key", kWrite, "[FAN]\r\nSPEED=1\r\nSPEED=2\r\n", "FAN",
     "SPEED", "3", "[FAN]\r\nSPEED=3\r\nSPEED=2\r\n"},
    {"replace in the first of a repeated section", kWrite,
     "[FAN]\r\nSPEED=1\r\n[KUBI]\r\nHEI=2\r\n[FAN]\r\nSPEED=3\r\n", "FAN", "SPEED", "2",
     "[FAN]\r\nSPEED=2\r\n[KUBI]\r\nHEI=2\r\n[FAN]\r\nSPEED=3\r\n"},
    {"comments and unknown keys untouched", kWrite,
     "[FAN]\r\n; speed 0..3\r\nSPEED=2\r\nWIND=strong\r\njunk line\r\n", "FAN", "SPEED", "1",
     "[FAN]\r\n; speed 0..3\r\nSPEED=1\r\nWIND=strong\r\njunk line\r\n"},
    {"a value is written as it stands", kWrite, "[FAN]\r\nSPEED=2\r\n", "FAN", "SPEED", " 3 ",
     "[FAN]\r\nSPEED= 3 \r\n"},
    {"a value's own spaces stand for the file's", kWrite, "[FAN]\r\nSPEED = 2\r\n", "FAN", "SPEED",
     " 3 ", "[FAN]\r\nSPEED = 3 \r\n"},
    {"a value stops at its line break", kWrite, "[FAN]\r\nSPEED=2\r\n", "FAN", "SPEED",
     "3\r\nPOWER=0", "[FAN]\r\nSPEED=3\r\n"},
    {"other bytes of a hostile file stay", kWrite, "[FAN]\r\nX=\0\xFF\r\n\x80\r\nSPEED=2\r\n"sv, "FAN",
     "SPEED", "3", "[FAN]\r\nX=\0\xFF\r\n\x80\r\nSPEED=3\r\n"sv},

    // --- writes: adding a key ---
    {"add a key at the end of its section", kWrite,
     "[FAN]\r\nSPEED=2\r\n\r\n\r\n[KUBI]\r\nHEI=2\r\n", "FAN", "POWER", "4",
     "[FAN]\r\nSPEED=2\r\nPOWER=4\r\n\r\n\r\n[KUBI]\r\nHEI=2\r\n"},
    {"add a key before a section's trailing comment", kWrite,
     "[FAN]\r\nSPEED=2\r\n\r\n; places\r\n[Location]\r\nLeft=0\r\n", "FAN", "POWER", "4",
     "[FAN]\r\nSPEED=2\r\nPOWER=4\r\n\r\n; places\r\n[Location]\r\nLeft=0\r\n"},
    {"add a key to an empty section", kWrite, "[FAN]\r\n[KUBI]\r\n", "FAN", "SPEED", "2",
     "[FAN]\r\nSPEED=2\r\n[KUBI]\r\n"},
    {"add a key after an unknown line", kWrite, "[FAN]\r\nSPEED=2\r\njunk line\r\n", "FAN", "POWER",
     "4", "[FAN]\r\nSPEED=2\r\njunk line\r\nPOWER=4\r\n"},
    {"add a key beside a line without '='", kWrite, "[FAN]\r\nSPEED\r\n", "FAN", "SPEED", "3",
     "[FAN]\r\nSPEED\r\nSPEED=3\r\n"},
    {"add a key to a last line without line end", kWrite, "[FAN]\r\nSPEED=2", "FAN", "POWER", "4",
     "[FAN]\r\nSPEED=2\r\nPOWER=4\r\n"},
    {"add a key after a lone CR at the end", kWrite, "[FAN]\r\nSPEED=2\r", "FAN", "POWER", "4",
     "[FAN]\r\nSPEED=2\r\nPOWER=4\r\n"},
    {"add a key to the first of a repeated section", kWrite,
     "[FAN]\r\nSPEED=1\r\n[KUBI]\r\nHEI=2\r\n[FAN]\r\nPOWER=0\r\n", "FAN", "POWER", "4",
     "[FAN]\r\nSPEED=1\r\nPOWER=4\r\n[KUBI]\r\nHEI=2\r\n[FAN]\r\nPOWER=0\r\n"},
    {"new lines end like the first line", kWrite, "[FAN]\nSPEED=2\r\n", "FAN", "POWER", "4",
     "[FAN]\nSPEED=2\r\nPOWER=4\n"},

    // --- writes: adding a section ---
    {"add a section at the end", kWrite, "[FAN]\r\nSPEED=2\r\n", "KUBI", "HEI", "2",
     "[FAN]\r\nSPEED=2\r\n[KUBI]\r\nHEI=2\r\n"},
    {"add a section to a file without final line end", kWrite, "[FAN]\r\nSPEED=2", "KUBI", "HEI",
     "2", "[FAN]\r\nSPEED=2\r\n[KUBI]\r\nHEI=2\r\n"},
    {"add a section to an LF file", kWrite, "[FAN]\nSPEED=2\n", "KUBI", "HEI", "2",
     "[FAN]\nSPEED=2\n[KUBI]\nHEI=2\n"},
    {"a new file", kWrite, "", "FAN", "SPEED", "2", "[FAN]\r\nSPEED=2\r\n", true},
    {"an empty file", kWrite, "", "FAN", "SPEED", "2", "[FAN]\r\nSPEED=2\r\n"},
    {"names are written as given", kWrite, "", "Location", "Left", "-15",
     "[Location]\r\nLeft=-15\r\n"},
    {"a key before any section is not the section's", kWrite, "SPEED=1\r\n[FAN]\r\n", "FAN",
     "SPEED", "2", "SPEED=1\r\n[FAN]\r\nSPEED=2\r\n"},
    {"a commented section is not the section", kWrite, ";[FAN]\r\n;SPEED=1\r\n", "FAN", "SPEED", "2",
     ";[FAN]\r\n;SPEED=1\r\n[FAN]\r\nSPEED=2\r\n"},
    {"add a section after lines of only '[' or '='", kWrite, "[\r\n=\r\n", "FAN", "SPEED", "2",
     "[\r\n=\r\n[FAN]\r\nSPEED=2\r\n"},
    {"add a section with bytes from 0x80", kWrite, "", "\xE6\x89\x87", "K", "\xFF",
     "[\xE6\x89\x87]\r\nK=\xFF\r\n"},

    // --- writes that the format cannot hold change nothing ---
    {"a key with '='", kWrite, "[FAN]\r\nSPEED=2\r\n", "FAN", "SPEED=2", "3", "[FAN]\r\nSPEED=2\r\n"},
    {"a key with a line break", kWrite, "[FAN]\r\n", "FAN", "A\r\nB", "3", "[FAN]\r\n"},
    {"a section with a line break", kWrite, "", "FAN]\r\n[KUBI", "HEI", "2", "", true},
    {"an empty key", kWrite, "[FAN]\r\n", "FAN", "", "3", "[FAN]\r\n"},
    {"an empty section", kWrite, "", " ", "SPEED", "3", "", true},
    {"a key that reads as a comment", kWrite, "[FAN]\r\n", "FAN", ";SPEED", "3", "[FAN]\r\n"},
};

}  // namespace brizel::ini_cases
