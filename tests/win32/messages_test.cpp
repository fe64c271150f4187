// What brizel.exe says in message boxes before any fan comes up: the
// command line's options, and a second start on the same settings file.
#include "tests/win32/fan_on_wine.h"
#include "app/version.h"

namespace brizel::win32test {
namespace {

// With no console to print to, --help and --version answer in a message box
// (in Japanese, as the menus), wherever they stand, and an unknown option is named there before the
// usage; no fan comes up, nothing is written, and closing the box ends the
// program (2 for the unknown option).
TEST_F(Brizel, OptionsAnswerInAMessageBox) {
  const std::string version(brizel::kVersion);
  const struct {
    const wchar_t* argument;
    std::wstring says;
    DWORD code;
  } cases[] = {{L"--version", L"brizel " + std::wstring(version.begin(), version.end()), 0},
               {L"--help", L"3 Yellow", 0},
               {L" -h", L"設定: " + folder_ + L"\\brizel.ini", 0},
               {L"--help 1", L"使い方: brizel", 0},
               {L"--scale 2 --help", L"使い方: brizel", 0},
               {L"--version --help", L"brizel " + std::wstring(version.begin(), version.end()), 0},
               {L"--bogus", L"brizel: 知らないオプションです: \"--bogus\"", 2},
               {L"1 -x", L"brizel: 知らないオプションです: \"-x\"", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    Launch(c.argument);
    const std::wstring text = AnswerMessageBox();
    EXPECT_NE(text.find(c.says), std::wstring::npos) << "the box says: " << text;
    DWORD code = 1;
    ASSERT_TRUE(WaitForExit(&code)) << "the program did not end";
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(GetFileAttributesW(ini_.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing is written";
  }
}

// One fan to a settings file: a second start in the same folder says so in a
// message box, in Japanese, and ends with 1; the first runs on.
TEST_F(Brizel, ASecondStartOnTheSameFileSaysSoAndEnds) {
  Start();
  PROCESS_INFORMATION first = process_;
  process_ = {};
  // A topmost window of another program over the running fan's head: the
  // second start brings the fan above it before its box shows.
  const RECT head = WindowPlace(head_);
  HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE,
                               head.left, head.top, head.right - head.left, head.bottom - head.top,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(cover);
  auto head_above_cover = [&] {
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (w == head_) return true;
      if (w == cover) return false;
    }
    return false;
  };
  ASSERT_FALSE(head_above_cover());
  Launch(L"3");
  WaitForWindow(L"#32770");
  bool forward = false;
  for (DWORD waited = 0; waited < kPatience && !(forward = head_above_cover()); waited += 50) Sleep(50);
  EXPECT_TRUE(forward) << "the running fan did not come forward";
  DestroyWindow(cover);
  const std::wstring text = AnswerMessageBox();
  EXPECT_NE(text.find(L"Brizel はもう動いています（設定ファイル " + ini_ + L"）"), std::wstring::npos)
      << text;
  DWORD code = 0;
  ASSERT_TRUE(WaitForExit(&code)) << "the second fan runs on";
  EXPECT_EQ(code, 1u);
  process_ = first;
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, 300), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the first fan ended";
  ExitThroughTheMainMenu();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SectionLines(Saved(), "FAN"),
            (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=0"}));
}

}  // namespace
}  // namespace brizel::win32test
