// The texts the fan says, the language they are said in, and the entry that
// starts the fan at login.
#include <gtest/gtest.h>

#include <string>

#include "backends/common/autostart_entry.h"
#include "app/texts.h"

namespace brizel::coretest {
namespace {

using platform::Language;
using app::Text;

// The first variable that is set and not empty decides alone, even when it names no Japanese:
// LC_ALL=C gives English over two Japanese settings below it. The language code has to be "ja" as
// a whole, so "jam" is English.
TEST(Texts, TheLocalesVariablesChooseTheTerminalsLanguageInTheirOrder) {
  struct Case {
    const char *lc_all, *lc_messages, *lang;
    Language expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, Language::kEnglish},
      {nullptr, nullptr, "ja_JP.UTF-8", Language::kJapanese},
      {nullptr, nullptr, "ja", Language::kJapanese},
      {nullptr, "ja_JP.eucJP", "en_US.UTF-8", Language::kJapanese},
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::kEnglish},  // LC_ALL first
      {"", "", "ja_JP.UTF-8", Language::kJapanese},              // empty: not set
      {nullptr, nullptr, "jam", Language::kEnglish},
      {nullptr, nullptr, "de_DE.UTF-8", Language::kEnglish},
  };
  for (const Case& c : cases) {
    // The message prints "-" for a null variable, because streaming a null char pointer is
    // undefined.
    EXPECT_EQ(app::LanguageOfLocale(c.lc_all, c.lc_messages, c.lang), c.expected)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

// Every text is written in both languages, and names what it is given.
TEST(Texts, EachTextHasBothLanguagesAndNamesWhatItIsGiven) {
  for (const app::TextPair& t : app::kTexts) {
    EXPECT_NE(std::string(t.japanese), "");
    EXPECT_NE(std::string(t.english), "");
    for (const Language language : {Language::kJapanese, Language::kEnglish}) {
      // The fillers hold no percent sign, so any '%' left in the result is a mark that was not
      // filled in.
      const std::string said = app::Say(t.text, language, {"<1>", "<2>"});
      EXPECT_EQ(said.find('%'), std::string::npos) << said;
      const std::string form = language == Language::kJapanese ? t.japanese : t.english;
      for (const char* mark : {"%1", "%2"}) {
        const bool asks = form.find(mark) != std::string::npos;
        // The check runs both ways: a form with %1 must show <1>, and a form without it must not.
        // mark[1] is the digit that picks the filler.
        EXPECT_EQ(said.find(mark[1] == '1' ? "<1>" : "<2>") != std::string::npos, asks) << said;
      }
    }
  }
}

TEST(Texts, ANoticeSaysItsFileAndReasonInTheLanguageAWindowOrATerminalSpeaks) {
  const app::Notice notice{Text::kSaveFailed, "/home/a/brizel.ini", "Permission denied"};
  EXPECT_EQ(app::NoticeLine(notice, Language::kEnglish),
            "brizel: the settings could not be saved to /home/a/brizel.ini: Permission denied");
  const std::string shown = app::NoticeText(notice, Language::kJapanese);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(shown.rfind("設定を /home/a/brizel.ini に保存できませんでした", 0), 0u) << shown;
  EXPECT_EQ(shown.find("Permission"), std::string::npos) << shown;
  // A reason the table does not know stays as the system gave it.
  EXPECT_EQ(app::SayReason("Exec format error", Language::kJapanese), "Exec format error");
  // A reason made of parts is split at the semicolon and each part is looked up by itself.
  EXPECT_EQ(app::SayReason("it is a directory; Permission denied", Language::kJapanese),
            "フォルダーです; 書き込みや読み込みが許されていません");
}

// A configuration folder counts only when it is an absolute path; otherwise .config under the home
// folder is used. With neither there is no folder, and the result is empty.
TEST(AutostartEntry, TheFolderIsTheUsersConfigurationsAutostart) {
  EXPECT_EQ(backends::common::AutostartFolder("/x/config", "/home/a"), "/x/config/autostart");
  EXPECT_EQ(backends::common::AutostartFolder("relative", "/home/a"), "/home/a/.config/autostart");
  EXPECT_EQ(backends::common::AutostartFolder(nullptr, "/home/a"), "/home/a/.config/autostart");
  EXPECT_EQ(backends::common::AutostartFolder("", ""), "");
}

// Exec is quoted whatever the path holds, so the session runs that file.
TEST(AutostartEntry, ExecQuotesThePathAsTheDesktopEntrySpecificationAsks) {
  // Two layers of escaping add up. Inside the quotes a double quote, dollar sign, backtick or
  // backslash gets a backslash, and then each backslash is doubled as in any string value of the
  // file. So a quote is written with two backslashes before it, and one backslash becomes four. A
  // percent sign is doubled because it would start a field code. A relative path or one with a
  // line break is refused with an empty result.
  struct Case {
    const char* program;
    const char* exec;
  } cases[] = {
      {"/usr/games/brizel", R"("/usr/games/brizel")"},
      {"/home/a/My Fan/brizel", R"("/home/a/My Fan/brizel")"},
      {"/tmp/100%/brizel", R"("/tmp/100%%/brizel")"},
      {"/tmp/a\"b/$HOME/`x`/brizel", R"("/tmp/a\\"b/\\$HOME/\\`x\\`/brizel")"},
      {"/tmp/back\\slash/brizel", R"("/tmp/back\\\\slash/brizel")"},
      {"brizel", ""},
      {"/tmp/new\nline/brizel", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(backends::common::DesktopExec(c.program), c.exec) << c.program;
  const std::string entry = backends::common::AutostartEntry("/usr/games/brizel");
  EXPECT_EQ(entry.rfind("[Desktop Entry]\nType=Application\nName=Brizel\n", 0), 0u) << entry;
  // The line breaks on both sides prove that Exec is a whole line of its own.
  EXPECT_NE(entry.find("\nExec=\"/usr/games/brizel\"\n"), std::string::npos) << entry;
  // A path that DesktopExec refuses gives no entry at all, not one with an empty Exec.
  EXPECT_EQ(backends::common::AutostartEntry("brizel"), "");
}

}  // namespace
}  // namespace brizel::coretest
