// Every text the program says to the person at the desk, in Japanese (what
// a window shows, as the menus speak) and in English (what a terminal shows
// outside a Japanese locale), each written once here; the fan's code and
// the backends say them. "%1", "%2" stand for what a text names (a file, a
// reason, an option).
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/language.h"

namespace brizel::app {

using platform::Language;

enum class Text {
  kSaveFailed,       // %1 the file, %2 why
  kReadFailed,       // %1 the file, %2 why
  kAlreadyRunning,   // %1 the settings file
  kProgramPathUnknown,  // %1 the per-user settings file kept instead
  kNoJapaneseFont,
  kCannotDraw,       // %1 the display's depth in bits
  kCannotOpenDisplay,  // %1 the display's name
  kNoXwayland,
  kNeedsX11,
  kScaleRefused,     // %1 the largest scale
  kNotAColour,       // %1 the command line
  kUnknownOption,    // %1 the option
  kUsage,
  kSettingsPerUser,    // %1 the per-user file
  kSettingsBesideOrPerUser,  // %1 the file beside the program, %2 the per-user folder
  kAutostartFailed,  // %1 the entry, %2 why
};

struct TextPair {
  Text text;
  const char* japanese;
  const char* english;
};

inline constexpr TextPair kTexts[] = {
    {Text::kSaveFailed, "設定を %1 に保存できませんでした（%2）。",
     "the settings could not be saved to %1: %2"},
    {Text::kReadFailed, "設定ファイル %1 を読めません（%2）。初期設定で動かします。",
     "the settings file %1 cannot be read: %2; running on the defaults"},
    {Text::kAlreadyRunning,
     "Brizel はもう動いています（設定ファイル %1）。動いている扇風機を前に出しました。",
     "a fan already runs on %1; this one ends"},
    {Text::kProgramPathUnknown, "プログラムの場所がわからないので、設定は %1 に保存します。",
     "the program's own path cannot be told, so its settings are kept in %1"},
    {Text::kNoJapaneseFont,
     "日本語のフォントがないため、メニューの文字が出ません。fonts-japanese-gothic "
     "を提供するパッケージ（Debian では fonts-ipaexfont-gothic）を入れてください。",
     "no font for Japanese is installed, so the menu's captions show as boxes: install a package "
     "that provides fonts-japanese-gothic (on Debian: apt-get install fonts-ipaexfont-gothic)"},
    {Text::kCannotDraw,
     "この画面（%1 ビット）には扇風機を描けません。24 ビット以上の画面で動かしてください。",
     "this display has %1 bits a pixel and no 24- or 32-bit TrueColor visual, so the fan "
     "cannot be drawn on it; run it on a display of 24 bits or more"},
    {Text::kCannotOpenDisplay, "X の画面 \"%1\" を開けません。", "cannot open the X display \"%1\""},
    {Text::kNoXwayland,
     "扇風機には X11 か Xwayland が要りますが、この Wayland のセッションには X の画面がありません"
     "（DISPLAY がありません）。Xwayland を有効にするか（GNOME と KDE は求めに応じて起動します。Weston "
     "は weston.ini に xwayland=true）、X11 のセッションにログインしてください。",
     "the fan needs X11 or Xwayland, and this Wayland session has no X display (DISPLAY is not "
     "set): turn Xwayland on (GNOME and KDE start it when a program asks; Weston wants "
     "xwayland=true in weston.ini) or log in to an X11 session"},
    {Text::kNeedsX11, "X の画面が要ります（Qt の xcb プラットフォーム）。",
     "needs an X display (Qt's xcb platform)"},
    {Text::kScaleRefused, "--scale には 1 から %1 までの整数を指定します。画面の倍率で描きます。",
     "--scale wants a whole number 1..%1; the display's scale is used"},
    {Text::kNotAColour,
     "\"%1\" は色の番号 0..3 ではありません（0 Basic, 1 Pink, 2 Green, 3 Yellow）。0 にします。",
     "\"%1\" is not a colour 0..3 (0 Basic, 1 Pink, 2 Green, 3 Yellow); using 0"},
    {Text::kUnknownOption, "知らないオプションです: \"%1\"", "unknown option \"%1\""},
    {Text::kUsage,
     "使い方: brizel [--scale N] [色]\n"
     "デスクトップの小さな扇風機。いつもほかのウィンドウの上に立ちます。\n"
     "\n"
     "  色           0 Basic, 1 Pink, 2 Green, 3 Yellow: この回の色。終了時に\n"
     "               保存します。省くと前回の色\n"
     "  --scale N    扇風機を N 倍の大きさで描く。1 から 8（BRIZEL_SCALE=N でも）。\n"
     "               省くと画面の dpi から\n"
     "  -h, --help   この使い方を出して終わる\n"
     "  --version    版を出して終わる\n"
     "\n"
     "扇風機を右クリックするとメニュー、台を引くと動きます。\n",
     "Usage: brizel [--scale N] [COLOUR]\n"
     "A small electric fan for the desktop, always on top of other windows.\n"
     "\n"
     "  COLOUR       0 Basic, 1 Pink, 2 Green, 3 Yellow: the colour of this run,\n"
     "               kept at exit; without it, the colour of the last run\n"
     "  --scale N    draw the fan N times its size, 1 to 8 (or BRIZEL_SCALE=N);\n"
     "               without it, from the display's dots per inch\n"
     "  -h, --help   print this help and exit\n"
     "  --version    print the version and exit\n"
     "\n"
     "Right-click the fan for its menu; drag it by its base.\n"},
    {Text::kSettingsPerUser, "設定: %1", "Settings: %1"},
    {Text::kSettingsBesideOrPerUser,
     "設定: %1。\n  そのファイルを置き換えられないときは %2\n"
     "  （そこにファイルができるまでは、プログラムのそばのファイルを読みます）。",
     "Settings: %1,\n  or %2 where that file cannot be replaced\n"
     "  (read from beside the program until the one there exists)."},
    {Text::kAutostartFailed, "ログイン時の起動を %1 に設定できませんでした（%2）。",
     "the start at login could not be set in %1: %2"},
};

// Why a file cannot be read or saved, as the system and the settings layers
// word it, and its Japanese. The longer of two phrases that begin alike
// comes first: a reason is translated phrase by phrase.
inline constexpr std::pair<const char*, const char*> kReasons[] = {
    {"it is larger than 1 MiB, so it is no settings file; it is left as it is",
     "1 MiB より大きいので設定ファイルではありません。そのままにします"},
    {"it would grow larger than 1 MiB, which no start reads; it is left as it was",
     "1 MiB を超えてしまうので、元のままにします"},
    {"it is larger than 1 MiB", "1 MiB より大きいファイルです"},
    {"there is no folder for it (neither XDG_CONFIG_HOME nor HOME)",
     "置くフォルダーがありません（XDG_CONFIG_HOME も HOME もありません）"},
    {"a name or value that the file cannot hold", "ファイルに書けない名前か値があります"},
    {"and no per-user file can be had: ", "ユーザーごとの設定ファイルも使えません: "},
    {"neither XDG_CONFIG_HOME nor HOME is set", "XDG_CONFIG_HOME も HOME も設定されていません"},
    {"APPDATA is not set", "APPDATA が設定されていません"},
    {"its folder ", "そのフォルダー "},
    {" cannot be written", " に書き込めません"},
    {" cannot be made: ", " を作れません: "},
    {" cannot be replaced", " を置き換えられません"},
    {"; and ", "。また、"},
    {"it is a directory", "フォルダーです"},
    {"it is a folder", "フォルダーです"},
    {"it is no regular file", "普通のファイルではありません"},
    {"it is read-only", "読み取り専用です"},
    {"Permission denied", "書き込みや読み込みが許されていません"},
    {"Read-only file system", "読み取り専用のファイルシステムです"},
    {"No space left on device", "ディスクに空きがありません"},
    {"Disk quota exceeded", "ディスクの割り当てを使い切りました"},
    {"No such file or directory", "そのファイルかフォルダーがありません"},
    {"Not a directory", "フォルダーではありません"},
    {"Is a directory", "フォルダーです"},
    {"Too many levels of symbolic links", "シンボリックリンクが循環しています"},
    {"the program's path cannot be written in an entry", "プログラムのパスをエントリーに書けません"},
    {"Access is denied", "アクセスが拒否されました"},
    {"Access denied", "アクセスが拒否されました"},
};

// The text in `language`, each "%N" replaced by the Nth of `args`.
inline std::string Say(Text text, Language language,
                       std::initializer_list<std::string_view> args = {}) {
  const char* form = "";
  for (const TextPair& t : kTexts) {
    if (t.text == text) form = language == Language::kJapanese ? t.japanese : t.english;
  }
  std::string out;
  for (const char* p = form; *p; ++p) {
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '9' &&
        static_cast<std::size_t>(p[1] - '1') < args.size()) {
      out += *(args.begin() + (p[1] - '1'));
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// A reason in `language`: the phrases it knows translated, the rest as the
// system gave it.
inline std::string SayReason(std::string_view why, Language language) {
  std::string out(why);
  if (language != Language::kJapanese) return out;
  for (const auto& [english, japanese] : kReasons) {
    const std::string_view from(english);
    for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at)) {
      out.replace(at, from.size(), japanese);
      at += std::string_view(japanese).size();
    }
  }
  return out;
}

// What the settings layers tell the person: a text and what it names.
struct Notice {
  Text text = Text::kSaveFailed;
  std::string file;
  std::string why;
};
using NoticeSink = std::function<void(const Notice& notice)>;

// The notice as a window shows it (Japanese), or as a line on standard error
// in `language` ("brizel: " first, no newline).
inline std::string NoticeText(const Notice& notice, Language language) {
  return Say(notice.text, language, {notice.file, SayReason(notice.why, language)});
}
inline std::string NoticeLine(const Notice& notice, Language language) {
  return "brizel: " + NoticeText(notice, language);
}

// A line on standard error: "brizel: " and the text in `language`.
inline std::string SayLine(Text text, Language language,
                           std::initializer_list<std::string_view> args = {}) {
  return "brizel: " + Say(text, language, args);
}

// The language of a terminal from the locale's variables, as POSIX orders
// them: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// decides; "ja" or "ja_JP.UTF-8" and the like are Japanese.
inline Language LanguageOfLocale(const char* lc_all, const char* lc_messages, const char* lang) {
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (!value || !*value) continue;
    const std::string_view v(value);
    const bool japanese = v.substr(0, 2) == "ja" && (v.size() == 2 || v[2] == '_' || v[2] == '.' ||
                                                     v[2] == '@');
    return japanese ? Language::kJapanese : Language::kEnglish;
  }
  return Language::kEnglish;
}

}  // namespace brizel::app
