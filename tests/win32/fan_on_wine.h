// What the tests of brizel.exe from the outside share: the program copied
// into a fresh folder of its own and started there under Wine, its windows
// found and read back from the window system, its settings file read back,
// and the helpers that drive it. The program is found as ../brizel.exe from
// the test, or by the BRIZEL_EXE environment variable.
#pragma once

#include <gtest/gtest.h>

#include "backends/win32/windows_api.h"

#include <string>
#include <vector>

#include "app/fan_state.h"
#include "tests/support/stored_settings.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace brizel::win32test {

// How long to wait for the program to get somewhere before giving up; only
// ends a test that would otherwise hang, never measures anything.
constexpr DWORD kPatience = 30000;

// The program the tests start.
std::wstring BrizelExe();

// The lines of a settings file's section, in file order, without line ends.
std::vector<std::string> SectionLines(const std::string& file, const std::string& section);
// A [Location] or [LocationR] section as the exit stores a window standing
// at `place` (pixels at scale 1): its left and top in twips.
std::vector<std::string> LocationLines(const RECT& place);

// The window's outline is the slot's, the same set of pixels whatever the
// banding; at scale `k`, the slot's rectangles k times their size.
::testing::AssertionResult HasOutlineOfSlot(HWND window, int slot, int k = 1);

// The visible windows of the process of the given class.
std::vector<HWND> VisibleWindows(DWORD process, const wchar_t* class_name);
RECT WindowPlace(HWND window);

// The mouse to a point of the screen, with `buttons` (MOUSEEVENTF_...)
// pressed or released there.
void MouseTo(int x, int y, DWORD buttons = 0);

// brizel.exe copied into a fresh folder of its own and started there.
class Brizel : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program and waits until its head and base (and the remote,
  // when `with_remote`) are on the screen.
  void Start(const std::wstring& arguments = L"", bool with_remote = false);
  // Starts the program and waits until it is idle for input.
  void Launch(const std::wstring& arguments);
  // Waits for a menu window of the program to be open.
  HWND WaitForMenu() { return WaitForWindow(L"#32768"); }
  // Waits for a visible window of the program of the given class.
  HWND WaitForWindow(const wchar_t* class_name);
  // A right-button release on the head, then "終了", the menu's last item
  // (the up arrow from no selection reaches it); waits for the program to end.
  void ExitThroughTheMainMenu();
  // Waits for the program's message box, says OK to it; what it said.
  std::wstring AnswerMessageBox();
  bool WaitForExit(DWORD* code);

  // The settings file as the program finds it: the first run's, with
  // `changes` ("section/key=value") over it.
  void StoreSettings(const std::vector<std::string>& changes = {}) {
    testsupport::WriteWholeFile(ini_, testsupport::StoredSettings(changes));
  }
  // The settings file's bytes, empty when there is none.
  std::string Saved() const { return testsupport::WholeFileOrEmpty(ini_); }

  const testsupport::TempFolder scratch_{"brizel-e2e"};
  const std::wstring folder_ = scratch_.path().wstring();
  const std::wstring exe_ = folder_ + L"\\brizel.exe";
  const std::wstring ini_ = folder_ + L"\\brizel.ini";
  PROCESS_INFORMATION process_{};
  HWND head_ = nullptr, base_ = nullptr, remote_ = nullptr;
};

}  // namespace brizel::win32test
