// The ways brizel.exe ends, and what each saves: "終了" from the main menu, a
// close from the window system on the head or the base, the end of the
// Windows session.
#include "tests/win32/fan_on_wine.h"

namespace brizel::win32test {
namespace {

TEST_F(Brizel, RightReleaseOnTheHeadOpensTheMenuAndExitSavesEverything) {
  Start();
  const RECT head = WindowPlace(head_);
  ExitThroughTheMainMenu();
  if (HasFatalFailure()) return;

  const std::string file = Saved();
  EXPECT_EQ(SectionLines(file, "FAN"),
            (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=0"}));
  // A fixed head stores the loop it was given at start-up.
  EXPECT_EQ(SectionLines(file, "KUBI"),
            (std::vector<std::string>{"SWITCH=1", "START=1", "END=6", "HEI=2"}));
  EXPECT_EQ(SectionLines(file, "Location"),
            LocationLines(head));
  // The remote was never placed: its initial place.
  EXPECT_EQ(SectionLines(file, "LocationR"),
            (std::vector<std::string>{"Left=-120", "Top=10350"}));
}

// A close from the window system (WM_CLOSE) on the head or the base ends the
// fan as its exit does, everything saved.
TEST_F(Brizel, ACloseOnTheHeadOrTheBaseEndsTheFanAsItsExitDoes) {
  for (const bool on_head : {true, false}) {
    SCOPED_TRACE(on_head ? "head" : "base");
    StoreSettings();
    Start(L"1");
    const RECT head = WindowPlace(head_);
    PostMessageW(on_head ? head_ : base_, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(WaitForExit(&code)) << "the program did not end";
    EXPECT_EQ(code, 0u);
    const std::string file = Saved();
    EXPECT_EQ(SectionLines(file, "FAN"),
              (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=1"}));
    EXPECT_EQ(SectionLines(file, "Location"),
              LocationLines(head));
    head_ = base_ = nullptr;
  }
}

// The end of the Windows session saves what the exit saves: the colour of
// the run and the place the fan was moved to. A session that goes on after
// all (WM_ENDSESSION with FALSE) changes nothing.
TEST_F(Brizel, TheEndOfTheSessionSavesAsTheExitDoes) {
  StoreSettings();
  Start(L"3");
  const std::string after_start = Saved();
  SetWindowPos(base_, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT head = WindowPlace(head_);
  ASSERT_EQ(head.left, 299);

  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(head_, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK,
                                  kPatience, &answer));
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE)) << "the fan held the session up";
  SendMessageTimeoutW(head_, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF, SMTO_BLOCK, kPatience, &answer);
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, 300), static_cast<DWORD>(WAIT_TIMEOUT))
      << "a session that goes on ended the fan";
  EXPECT_EQ(Saved(), after_start);

  // The program ends inside this message: no answer comes back.
  SendMessageTimeoutW(head_, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 2000, &answer);
  DWORD code = 1;
  ASSERT_TRUE(WaitForExit(&code)) << "the program did not end with the session";
  EXPECT_EQ(code, 0u);
  const std::string file = Saved();
  EXPECT_EQ(SectionLines(file, "FAN"),
            (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=3"}));
  EXPECT_EQ(SectionLines(file, "Location"),
            LocationLines(head));
}

}  // namespace
}  // namespace brizel::win32test
