// Where brizel.exe keeps its settings and what it says when it cannot: the
// command line's colour saved, the per-user file where the program's own
// cannot be written, a settings file that cannot be read or saved.
#include "tests/win32/fan_on_wine.h"

namespace brizel::win32test {
namespace {

// The command line's number is the colour of the run, written back at exit
// over the stored one.
TEST_F(Brizel, TheCommandLinesColourIsUsedAndSaved) {
  StoreSettings();
  Start(L"3");
  ExitThroughTheMainMenu();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SectionLines(Saved(), "FAN"),
            (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=3"}));
}

// Where the file beside the program cannot be written (read-only here, as a
// folder under Program Files is), the settings go to %APPDATA%\Brizel and
// are read back from there at the next start; the file beside it stays.
TEST_F(Brizel, WhereTheProgramsFileCannotBeWrittenTheSettingsLiveInAppData) {
  const std::wstring appdata = folder_ + L"\\appdata";
  ASSERT_TRUE(CreateDirectoryW(appdata.c_str(), nullptr));
  SetEnvironmentVariableW(L"APPDATA", appdata.c_str());
  StoreSettings();
  const std::string beside = Saved();
  SetFileAttributesW(ini_.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::wstring per_user = appdata + L"\\Brizel\\brizel.ini";
  for (const wchar_t* colour : {L"3", L""}) {
    SCOPED_TRACE(colour);
    Start(colour);
    ExitThroughTheMainMenu();
    if (HasFatalFailure()) break;
    // The second run, without a colour, read COLOR=3 back from there.
    EXPECT_EQ(SectionLines(testsupport::WholeFileOrEmpty(per_user), "FAN"),
              (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=3"}));
    EXPECT_EQ(Saved(), beside);
    head_ = base_ = nullptr;
  }
  SetEnvironmentVariableW(L"APPDATA", nullptr);
  SetFileAttributesW(ini_.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A folder where the settings file belongs: the fan says in a message box
// that it cannot read it, and that the settings could not be saved (once,
// however often it tries), then runs; its exit ends with 0.
TEST_F(Brizel, WhatCannotBeReadOrSavedIsToldInAMessageBox) {
  ASSERT_TRUE(CreateDirectoryW(ini_.c_str(), nullptr));
  Launch(L"");
  const std::wstring read = AnswerMessageBox();
  EXPECT_NE(read.find(L"を読めません（フォルダーです）"), std::wstring::npos) << read;
  const std::wstring save = AnswerMessageBox();
  EXPECT_NE(save.find(L"設定を " + ini_ + L" に保存できませんでした"), std::wstring::npos) << save;
  std::vector<HWND> windows;
  for (DWORD waited = 0; waited < kPatience && windows.size() < 2; waited += 50) {
    windows = VisibleWindows(process_.dwProcessId, L"BrizelWindow");
    Sleep(50);
  }
  ASSERT_EQ(windows.size(), 2u) << "the fan did not come up";
  for (HWND window : windows) PostMessageW(window, WM_CLOSE, 0, 0);
  DWORD code = 1;
  ASSERT_TRUE(WaitForExit(&code)) << "the program did not end";
  EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace brizel::win32test
