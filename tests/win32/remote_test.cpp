// The remote under Wine: its power button, its menu and a close on it.
#include "tests/win32/fan_on_wine.h"

namespace brizel::win32test {
namespace {

// The remote's power button: while it is held the remote wears its signal
// outline; the press switches the fan on; "終了" from the remote's own menu
// saves the power and the remote's place.
TEST_F(Brizel, TheRemotesPowerButtonAndMenu) {
  StoreSettings({"FAN/SPEED=1", "FAN/REMOCON=YES", "FAN/COLOR=2", "KUBI/HEI=1"});
  Start(L"", true);
  EXPECT_TRUE(HasOutlineOfSlot(remote_, brizel::app::kSlotRemote));
  const RECT remote = WindowPlace(remote_);
  EXPECT_EQ(remote.bottom - remote.top, 45);

  // The power button's picture is 10 x 5 pixels at 80, 220 twips.
  const int x = remote.left + 10, y = remote.top + 17;
  MouseTo(x, y);
  MouseTo(x, y, MOUSEEVENTF_LEFTDOWN);
  Sleep(200);
  EXPECT_TRUE(HasOutlineOfSlot(remote_, brizel::app::kSlotRemoteSignal));
  MouseTo(x, y, MOUSEEVENTF_LEFTUP);
  Sleep(200);
  EXPECT_TRUE(HasOutlineOfSlot(remote_, brizel::app::kSlotRemote));

  // A right press on the body (clear of the buttons) opens the remote's menu.
  MouseTo(remote.left + 3, remote.top + 39);
  MouseTo(remote.left + 3, remote.top + 39, MOUSEEVENTF_RIGHTDOWN);
  ASSERT_NE(WaitForMenu(), nullptr) << "the remote's menu did not open";
  // The menu window can be there a moment before its loop takes keys: choose
  // its one item again until the program ends.
  for (int attempt = 0; attempt < 10; ++attempt) {
    HWND menu = WaitForMenu();
    if (!menu) break;
    PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYUP, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(menu, WM_KEYUP, VK_RETURN, 0);
    if (WaitForSingleObject(process_.hProcess, 1000) == WAIT_OBJECT_0) break;
  }
  DWORD code = 1;
  ASSERT_TRUE(WaitForExit(&code)) << "the program did not end";
  MouseTo(remote.left + 3, remote.top + 39, MOUSEEVENTF_RIGHTUP);

  const std::string file = Saved();
  EXPECT_EQ(SectionLines(file, "FAN"),
            (std::vector<std::string>{"SPEED=1", "POWER=0", "REMOCON=YES", "COLOR=2"}));
  EXPECT_EQ(SectionLines(file, "LocationR"),
            LocationLines(remote));
}

// A close on the remote puts it away as switching it off does: the fan runs
// on, and the exit stores the remote as off, at the place it was closed at.
TEST_F(Brizel, ACloseOnTheRemotePutsItAway) {
  StoreSettings({"FAN/SPEED=1", "FAN/REMOCON=YES", "FAN/COLOR=2", "KUBI/HEI=1", "LocationR/Left=4500",
                 "LocationR/Top=3000"});
  Start(L"", true);
  PostMessageW(remote_, WM_CLOSE, 0, 0);
  bool gone = false;
  for (DWORD waited = 0; waited < kPatience && !gone; waited += 50) {
    gone = !IsWindow(remote_) || !IsWindowVisible(remote_);
    if (!gone) Sleep(50);
  }
  EXPECT_TRUE(gone) << "the remote is still on the screen";
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, 300), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the close ended the fan";
  ExitThroughTheMainMenu();
  if (HasFatalFailure()) return;
  const std::string file = Saved();
  EXPECT_EQ(SectionLines(file, "FAN"),
            (std::vector<std::string>{"SPEED=1", "POWER=4", "REMOCON=NO", "COLOR=2"}));
  EXPECT_EQ(SectionLines(file, "LocationR"), (std::vector<std::string>{"Left=4500", "Top=3000"}));
}

}  // namespace
}  // namespace brizel::win32test
