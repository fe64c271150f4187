// brizel.exe from the outside: it is copied into a fresh folder, started,
// and what it did is read back from the window system and from its settings
// file. The program is found as ../brizel.exe from this test, or by the
// BRIZEL_EXE environment variable.
#include <gtest/gtest.h>

#include "backends/win32/windows_api.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/fan_state.h"
#include "app/version.h"
#include "art/pictures.h"
#include "backends/common/circle_rows.h"
#include "platform/twips.h"
#include "backends/win32/utf16.h"
#include "shape/rgn_proc.h"
#include "slot_region.h"

namespace {

// How long to wait for the program to get somewhere before giving up; only
// ends a test that would otherwise hang, never measures anything.
constexpr DWORD kPatience = 30000;

std::wstring ThisFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/"));
}

std::wstring BrizelExe() {
  wchar_t path[MAX_PATH];
  if (GetEnvironmentVariableW(L"BRIZEL_EXE", path, MAX_PATH) > 0) return path;
  return ThisFolder() + L"\\..\\brizel.exe";
}

std::string ReadFile(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::wstring& path, const std::string& text) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out << text;
}

// The lines of a settings file's section, in file order, without line ends.
std::vector<std::string> SectionLines(const std::string& file, const std::string& section) {
  std::vector<std::string> lines;
  std::istringstream in(file);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    if (inside) lines.push_back(line);
  }
  return lines;
}

// A [Location] or [LocationR] section as the exit stores a window standing
// at `place` (pixels at scale 1): its left and top in twips.
std::vector<std::string> LocationLines(const RECT& place) {
  return {"Left=" + std::to_string(place.left * 15), "Top=" + std::to_string(place.top * 15)};
}

// The outline slots as the program fills them.
const brizel::app::FanState& Slots() {
  static brizel::app::FanState* fan = [] {
    auto* state = new brizel::app::FanState();
    brizel::shape::Load_RGNData(*state);
    return state;
  }();
  return *fan;
}

// The slot's rectangles, every edge multiplied by `k`.
HRGN SlotRegion(int slot, int k = 1) { return brizel::win32test::SlotRegionOf(Slots().RGN[slot], k); }

// The window's outline as the window system holds it, as rectangles.
std::vector<RECT> OutlineRects(HWND window) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  std::vector<RECT> rects;
  if (GetWindowRgn(window, region) != ERROR) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<unsigned char> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (size > 0 && GetRegionData(region, size, data) == size) {
      const RECT* first = reinterpret_cast<const RECT*>(data->Buffer);
      rects.assign(first, first + data->rdh.nCount);
    }
  }
  DeleteObject(region);
  return rects;
}

std::vector<RECT> SlotRects(int slot) {
  const brizel::app::RGN_DATA& data = Slots().RGN[slot];
  std::vector<RECT> rects;
  for (int i = 0; i < data.nCount; ++i) {
    const std::int32_t* r = data.rect(i);
    rects.push_back(RECT{r[0], r[1], r[2], r[3]});
  }
  return rects;
}

// Same set of pixels, whatever the banding; at scale `k`, the slot's
// rectangles k times their size.
::testing::AssertionResult HasOutlineOfSlot(HWND window, int slot, int k = 1) {
  HRGN actual = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(window, actual);
  HRGN expected = SlotRegion(slot, k);
  const bool equal = kind != ERROR && expected && EqualRgn(actual, expected);
  DeleteObject(actual);
  DeleteObject(expected);
  if (equal) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the window's outline (" << OutlineRects(window).size()
         << " rectangles) is not slot " << slot << " (" << SlotRects(slot).size()
         << " rectangles)";
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

struct Found {
  DWORD process;
  const wchar_t* class_name;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM found_pointer) {
  auto* found = reinterpret_cast<Found*>(found_pointer);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == found->process && IsWindowVisible(window) && ClassOf(window) == found->class_name) {
    found->windows.push_back(window);
  }
  return TRUE;
}

std::vector<HWND> VisibleWindows(DWORD process, const wchar_t* class_name) {
  Found found{process, class_name, {}};
  EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

RECT WindowPlace(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// brizel.exe copied into a fresh folder of its own and started there.
class Brizel : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"brizel-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(GetTickCount64());
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    exe_ = folder_ + L"\\brizel.exe";
    ASSERT_TRUE(CopyFileW(BrizelExe().c_str(), exe_.c_str(), FALSE))
        << "no brizel.exe beside the tests (or in BRIZEL_EXE)";
    ini_ = folder_ + L"\\brizel.ini";
  }

  void TearDown() override {
    if (process_.hProcess) {
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, kPatience);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    DeleteFileW(ini_.c_str());
    DeleteFileW(exe_.c_str());
    RemoveDirectoryW(folder_.c_str());
  }

  // Starts the program and waits until its head and base (and the remote,
  // when `with_remote`) are on the screen.
  void Start(const std::wstring& arguments = L"", bool with_remote = false) {
    Launch(arguments);
    const std::size_t expected = with_remote ? 3 : 2;
    std::vector<HWND> windows;
    for (DWORD waited = 0; waited < kPatience; waited += 50) {
      windows = VisibleWindows(process_.dwProcessId, L"BrizelWindow");
      if (windows.size() >= expected) break;
      Sleep(50);
    }
    ASSERT_EQ(windows.size(), expected) << "the fan's windows should be the only ones shown";
    for (HWND window : windows) {
      const RECT place = WindowPlace(window);
      // The remote is 20 x 45 pixels (each k x k), the head and base 34 x 47.
      if ((place.right - place.left) * 45 == (place.bottom - place.top) * 20) {
        remote_ = window;
        continue;
      }
      // The head's outline lies in rows 1 to 33, the base's from row 24 down
      // (k times that at a scale k).
      RECT box{};
      HRGN region = CreateRectRgn(0, 0, 0, 0);
      GetWindowRgn(window, region);
      GetRgnBox(region, &box);
      DeleteObject(region);
      (box.top < 10 ? head_ : base_) = window;
    }
    ASSERT_TRUE(head_ && base_) << "expected one head and one base outline";
    ASSERT_EQ(remote_ != nullptr, with_remote);
  }

  // Starts the program and waits until it is idle for input.
  void Launch(const std::wstring& arguments) {
    std::wstring command = L"\"" + exe_ + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    ASSERT_TRUE(CreateProcessW(exe_.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder_.c_str(), &startup, &process_));
    WaitForInputIdle(process_.hProcess, kPatience);
  }

  // Waits for a menu window of the program to be open.
  HWND WaitForMenu() { return WaitForWindow(L"#32768"); }

  // Waits for a visible window of the program of the given class.
  HWND WaitForWindow(const wchar_t* class_name) {
    for (DWORD waited = 0; waited < kPatience; waited += 50) {
      std::vector<HWND> windows = VisibleWindows(process_.dwProcessId, class_name);
      if (!windows.empty()) return windows.front();
      Sleep(50);
    }
    return nullptr;
  }

  // A right-button release on the head, then "終了", the menu's last item
  // (the up arrow from no selection reaches it); waits for the program to end.
  void ExitThroughTheMainMenu() {
    PostMessageW(head_, WM_RBUTTONUP, 0, MAKELPARAM(17, 17));
    HWND menu = WaitForMenu();
    ASSERT_NE(menu, nullptr) << "no popup menu opened";
    PostMessageW(menu, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(menu, WM_KEYUP, VK_UP, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(menu, WM_KEYUP, VK_RETURN, 0);
    DWORD code = 1;
    ASSERT_TRUE(WaitForExit(&code)) << "the program did not end";
  }

  // Waits for the program's message box, says OK to it; what it said.
  std::wstring AnswerMessageBox() {
    HWND box = WaitForWindow(L"#32770");
    if (!box) {
      ADD_FAILURE() << "no message box";
      return {};
    }
    wchar_t title[64] = {}, text[2048] = {};
    GetWindowTextW(box, title, 64);
    GetDlgItemTextW(box, 0xFFFF, text, 2048);  // the message box's text control
    EXPECT_STREQ(title, L"Brizel");
    EXPECT_TRUE(VisibleWindows(process_.dwProcessId, L"BrizelWindow").empty());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    for (DWORD waited = 0; waited < kPatience && IsWindow(box); waited += 20) Sleep(20);
    return text;
  }

  bool WaitForExit(DWORD* code) {
    if (WaitForSingleObject(process_.hProcess, kPatience) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(process_.hProcess, code);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = {};
    return true;
  }

  std::wstring folder_, exe_, ini_;
  PROCESS_INFORMATION process_{};
  HWND head_ = nullptr, base_ = nullptr, remote_ = nullptr;
};

TEST_F(Brizel, FirstRunWritesTheEightDefaultsInOrder) {
  Start();
  const std::string file = ReadFile(ini_);
  EXPECT_EQ(SectionLines(file, "FAN"),
            (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=0"}));
  EXPECT_EQ(SectionLines(file, "KUBI"),
            (std::vector<std::string>{"SWITCH=1", "START=1", "END=12", "HEI=2"}));
  // Plain ASCII, as the settings file always is.
  for (unsigned char c : file) EXPECT_LT(c, 0x80);
}

TEST_F(Brizel, HeadAndBaseAreCutToTheirSlotsAndStandTogether) {
  Start();
  EXPECT_TRUE(HasOutlineOfSlot(head_, 12));
  EXPECT_TRUE(HasOutlineOfSlot(base_, brizel::app::kSlotBaseLow));
  const RECT head = WindowPlace(head_);
  const RECT base = WindowPlace(base_);
  EXPECT_EQ(head.right - head.left, 34);
  EXPECT_EQ(head.bottom - head.top, 47);
  EXPECT_EQ(base.right - base.left, 34);
  EXPECT_EQ(base.bottom - base.top, 47);
  // Low pole: the head one pixel left of the base, level with it.
  EXPECT_EQ(head.left, base.left - 1);
  EXPECT_EQ(head.top, base.top);
  // Both stay above ordinary windows, and no taskbar button.
  for (HWND window : {head_, base_}) {
    const LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
    EXPECT_TRUE(ex_style & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_STYLE) & (WS_CAPTION | WS_BORDER | WS_THICKFRAME));
  }
}

struct PoleCase {
  int hei;
  int slot;
  int lift;  // pixels the head stands above the base
};

class StoredPlace : public Brizel, public ::testing::WithParamInterface<PoleCase> {};

// A stored place and pole height are read through the profile API; the head
// comes back to its stored place and the base stands under it at the pole's
// height.
// Moving the base moves the head: the fan follows the base's moves, and the
// base still moves as any window does.
TEST_P(StoredPlace, SeatsTheHeadAndFollowsTheBase) {
  const PoleCase& pole = GetParam();
  WriteFile(ini_, "[FAN]\r\nSPEED=2\r\nPOWER=4\r\nREMOCON=NO\r\nCOLOR=1\r\n[KUBI]\r\nSWITCH=1\r\n"
                  "START=1\r\nEND=6\r\nHEI=" + std::to_string(pole.hei) +
                  "\r\n[Location]\r\nLeft=3000\r\nTop=4500\r\n");
  Start();
  EXPECT_TRUE(HasOutlineOfSlot(base_, pole.slot));
  RECT base = WindowPlace(base_);
  RECT head = WindowPlace(head_);
  EXPECT_EQ(head.left, 200);
  EXPECT_EQ(head.top, 300);
  EXPECT_EQ(base.left, 201);
  EXPECT_EQ(base.top, 300 + pole.lift);

  SetWindowPos(base_, nullptr, 400, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  head = WindowPlace(head_);
  EXPECT_EQ(head.left, 399);
  EXPECT_EQ(head.top, 250 - pole.lift);
  EXPECT_TRUE(HasOutlineOfSlot(base_, pole.slot));
}

INSTANTIATE_TEST_SUITE_P(Poles, StoredPlace,
                         ::testing::Values(PoleCase{0, brizel::app::kSlotBaseHigh, 10},
                                           PoleCase{1, brizel::app::kSlotBaseMid, 5},
                                           PoleCase{2, brizel::app::kSlotBaseLow, 0}));

void MouseTo(int x, int y, DWORD buttons = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((x * 65535LL + GetSystemMetrics(SM_CXSCREEN) / 2) /
                                  (GetSystemMetrics(SM_CXSCREEN) - 1));
  input.mi.dy = static_cast<LONG>((y * 65535LL + GetSystemMetrics(SM_CYSCREEN) / 2) /
                                  (GetSystemMetrics(SM_CYSCREEN) - 1));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
  SendInput(1, &input, sizeof(input));
  Sleep(30);
}

// Dragging the base with the mouse: the window system's own move loop moves
// it, and the head rides along at its seat at every step.
TEST_F(Brizel, DraggingTheBaseCarriesTheHead) {
  Start();
  const RECT base = WindowPlace(base_);
  // A point on the foot (slot 29 covers rows 42 to 44 from column 5 to 27).
  const int x = base.left + 16, y = base.top + 43;
  MouseTo(x, y);
  MouseTo(x, y, MOUSEEVENTF_LEFTDOWN);
  for (int step = 1; step <= 10; ++step) MouseTo(x - 10 * step, y - 5 * step);
  MouseTo(x - 100, y - 50, MOUSEEVENTF_LEFTUP);
  Sleep(200);
  const RECT moved = WindowPlace(base_);
  const RECT head = WindowPlace(head_);
  EXPECT_EQ(moved.left, base.left - 100);
  EXPECT_EQ(moved.top, base.top - 50);
  EXPECT_EQ(head.left, moved.left - 1);
  EXPECT_EQ(head.top, moved.top);
  EXPECT_TRUE(HasOutlineOfSlot(base_, brizel::app::kSlotBaseLow));
}

TEST_F(Brizel, RightReleaseOnTheHeadOpensTheMenuAndExitSavesEverything) {
  Start();
  const RECT head = WindowPlace(head_);
  ExitThroughTheMainMenu();
  if (HasFatalFailure()) return;

  const std::string file = ReadFile(ini_);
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

// The command line's number is the colour of the run, written back at exit
// over the stored one.
TEST_F(Brizel, TheCommandLinesColourIsUsedAndSaved) {
  WriteFile(ini_, "[FAN]\r\nSPEED=2\r\nPOWER=4\r\nREMOCON=NO\r\nCOLOR=0\r\n[KUBI]\r\n"
                  "SWITCH=1\r\nSTART=1\r\nEND=6\r\nHEI=2\r\n");
  Start(L"3");
  ExitThroughTheMainMenu();
  if (HasFatalFailure()) return;
  EXPECT_EQ(SectionLines(ReadFile(ini_), "FAN"),
            (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=3"}));
}

// The remote's power button: while it is held the remote wears its signal
// outline; the press switches the fan on; "終了" from the remote's own menu
// saves the power and the remote's place.
TEST_F(Brizel, TheRemotesPowerButtonAndMenu) {
  WriteFile(ini_, "[FAN]\r\nSPEED=1\r\nPOWER=4\r\nREMOCON=YES\r\nCOLOR=2\r\n[KUBI]\r\n"
                  "SWITCH=1\r\nSTART=1\r\nEND=6\r\nHEI=1\r\n");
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

  const std::string file = ReadFile(ini_);
  EXPECT_EQ(SectionLines(file, "FAN"),
            (std::vector<std::string>{"SPEED=1", "POWER=0", "REMOCON=YES", "COLOR=2"}));
  EXPECT_EQ(SectionLines(file, "LocationR"),
            LocationLines(remote));
}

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

// A close from the window system (WM_CLOSE) on the head or the base ends the
// fan as its exit does, everything saved.
TEST_F(Brizel, ACloseOnTheHeadOrTheBaseEndsTheFanAsItsExitDoes) {
  for (const bool on_head : {true, false}) {
    SCOPED_TRACE(on_head ? "head" : "base");
    WriteFile(ini_, "[FAN]\r\nSPEED=2\r\nPOWER=4\r\nREMOCON=NO\r\nCOLOR=0\r\n[KUBI]\r\n"
                    "SWITCH=1\r\nSTART=1\r\nEND=6\r\nHEI=2\r\n");
    Start(L"1");
    const RECT head = WindowPlace(head_);
    PostMessageW(on_head ? head_ : base_, WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(WaitForExit(&code)) << "the program did not end";
    EXPECT_EQ(code, 0u);
    const std::string file = ReadFile(ini_);
    EXPECT_EQ(SectionLines(file, "FAN"),
              (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=1"}));
    EXPECT_EQ(SectionLines(file, "Location"),
              LocationLines(head));
    head_ = base_ = nullptr;
  }
}

// A close on the remote puts it away as switching it off does: the fan runs
// on, and the exit stores the remote as off, at the place it was closed at.
TEST_F(Brizel, ACloseOnTheRemotePutsItAway) {
  WriteFile(ini_, "[FAN]\r\nSPEED=1\r\nPOWER=4\r\nREMOCON=YES\r\nCOLOR=2\r\n[KUBI]\r\n"
                  "SWITCH=1\r\nSTART=1\r\nEND=6\r\nHEI=1\r\n[LocationR]\r\nLeft=4500\r\nTop=3000\r\n");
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
  const std::string file = ReadFile(ini_);
  EXPECT_EQ(SectionLines(file, "FAN"),
            (std::vector<std::string>{"SPEED=1", "POWER=4", "REMOCON=NO", "COLOR=2"}));
  EXPECT_EQ(SectionLines(file, "LocationR"), (std::vector<std::string>{"Left=4500", "Top=3000"}));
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
  EXPECT_EQ(SectionLines(ReadFile(ini_), "FAN"),
            (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=0"}));
}

// Where the file beside the program cannot be written (read-only here, as a
// folder under Program Files is), the settings go to %APPDATA%\Brizel and
// are read back from there at the next start; the file beside it stays.
TEST_F(Brizel, WhereTheProgramsFileCannotBeWrittenTheSettingsLiveInAppData) {
  const std::wstring appdata = folder_ + L"\\appdata";
  ASSERT_TRUE(CreateDirectoryW(appdata.c_str(), nullptr));
  SetEnvironmentVariableW(L"APPDATA", appdata.c_str());
  const std::string beside = "[FAN]\r\nSPEED=2\r\nPOWER=4\r\nREMOCON=NO\r\nCOLOR=0\r\n[KUBI]\r\n"
                             "SWITCH=1\r\nSTART=1\r\nEND=6\r\nHEI=2\r\n";
  WriteFile(ini_, beside);
  SetFileAttributesW(ini_.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::wstring per_user = appdata + L"\\Brizel\\brizel.ini";
  for (const wchar_t* colour : {L"3", L""}) {
    SCOPED_TRACE(colour);
    Start(colour);
    ExitThroughTheMainMenu();
    if (HasFatalFailure()) break;
    // The second run, without a colour, read COLOR=3 back from there.
    EXPECT_EQ(SectionLines(ReadFile(per_user), "FAN"),
              (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=3"}));
    EXPECT_EQ(ReadFile(ini_), beside);
    head_ = base_ = nullptr;
  }
  SetEnvironmentVariableW(L"APPDATA", nullptr);
  SetFileAttributesW(ini_.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(per_user.c_str());
  RemoveDirectoryW((appdata + L"\\Brizel").c_str());
  RemoveDirectoryW(appdata.c_str());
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
  RemoveDirectoryW(ini_.c_str());
}

// The end of the Windows session saves what the exit saves: the colour of
// the run and the place the fan was moved to. A session that goes on after
// all (WM_ENDSESSION with FALSE) changes nothing.
TEST_F(Brizel, TheEndOfTheSessionSavesAsTheExitDoes) {
  WriteFile(ini_, "[FAN]\r\nSPEED=2\r\nPOWER=4\r\nREMOCON=NO\r\nCOLOR=0\r\n[KUBI]\r\n"
                  "SWITCH=1\r\nSTART=1\r\nEND=6\r\nHEI=2\r\n");
  Start(L"3");
  const std::string after_start = ReadFile(ini_);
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
  EXPECT_EQ(ReadFile(ini_), after_start);

  // The program ends inside this message: no answer comes back.
  SendMessageTimeoutW(head_, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 2000, &answer);
  DWORD code = 1;
  ASSERT_TRUE(WaitForExit(&code)) << "the program did not end with the session";
  EXPECT_EQ(code, 0u);
  const std::string file = ReadFile(ini_);
  EXPECT_EQ(SectionLines(file, "FAN"),
            (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=3"}));
  EXPECT_EQ(SectionLines(file, "Location"),
            LocationLines(head));
}

// "--scale 2": every window twice its size, every outline its slot's
// rectangles x 2, the settings in the same twips as at 1x; the 2 is no colour.
TEST_F(Brizel, AtScale2EveryOutlineIsItsSlotTimesTwoAndTheTwipsStay) {
  WriteFile(ini_, "[FAN]\r\nSPEED=2\r\nPOWER=4\r\nREMOCON=NO\r\nCOLOR=0\r\n[KUBI]\r\n"
                  "SWITCH=1\r\nSTART=1\r\nEND=6\r\nHEI=2\r\n[Location]\r\nLeft=3000\r\nTop=4500\r\n");
  Start(L"--scale 2 3");
  EXPECT_TRUE(HasOutlineOfSlot(base_, brizel::app::kSlotBaseLow, 2));
  EXPECT_TRUE(HasOutlineOfSlot(head_, 12, 2));
  const RECT head = WindowPlace(head_), base = WindowPlace(base_);
  EXPECT_EQ(base.right - base.left, 68);
  EXPECT_EQ(base.bottom - base.top, 94);
  EXPECT_EQ(head.right - head.left, 68);
  // The head at 200, 300 logical pixels; the base one logical pixel to its right.
  EXPECT_EQ(head.left, 400);
  EXPECT_EQ(head.top, 600);
  EXPECT_EQ(base.left, 402);
  EXPECT_EQ(base.top, 600);
  ExitThroughTheMainMenu();
  if (HasFatalFailure()) return;
  const std::string file = ReadFile(ini_);
  EXPECT_EQ(SectionLines(file, "FAN"),
            (std::vector<std::string>{"SPEED=2", "POWER=4", "REMOCON=NO", "COLOR=3"}));
  EXPECT_EQ(SectionLines(file, "Location"), (std::vector<std::string>{"Left=3000", "Top=4500"}));
}

// The system's dots per inch, as Wine reads them for each new process
// (HKCU\Control Panel\Desktop, LogPixels), set for as long as this lives.
class SystemDpi {
 public:
  explicit SystemDpi(DWORD dpi) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                    KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
    DWORD size = sizeof(old_);
    had_ = RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr,
                            reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS;
    RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                   sizeof(dpi));
  }
  ~SystemDpi() {
    if (had_) {
      RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_),
                     sizeof(old_));
    } else {
      RegDeleteValueW(key_, L"LogPixels");
    }
    RegCloseKey(key_);
  }

 private:
  HKEY key_ = nullptr;
  DWORD old_ = 0;
  bool had_ = false;
};

// The fan and its menu at the scale the system's dots per inch give; the
// size of the main menu's window.
class BrizelAtDpi : public Brizel {
 protected:
  SIZE MenuSize() {
    const RECT head = WindowPlace(head_);
    PostMessageW(head_, WM_RBUTTONUP, 0, MAKELPARAM((head.right - head.left) / 2, 17));
    HWND menu = WaitForMenu();
    if (!menu) return SIZE{0, 0};
    const RECT place = WindowPlace(menu);
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(menu, WM_KEYUP, VK_ESCAPE, 0);
    return SIZE{place.right - place.left, place.bottom - place.top};
  }
};

TEST_F(BrizelAtDpi, At192DotsPerInchEveryWindowAndTheMenuAreTwiceTheirSize) {
  Start();
  if (HasFatalFailure()) return;
  const SIZE one = MenuSize();
  ASSERT_GT(one.cx, 0) << "no popup menu opened";
  TerminateProcess(process_.hProcess, 1);
  WaitForSingleObject(process_.hProcess, kPatience);
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
  process_ = {};
  head_ = base_ = nullptr;

  SystemDpi raised(192);
  Start();
  if (HasFatalFailure()) return;
  const RECT head = WindowPlace(head_), base = WindowPlace(base_);
  EXPECT_EQ(head.right - head.left, 68);
  EXPECT_EQ(head.bottom - head.top, 94);
  EXPECT_EQ(base.right - base.left, 68);
  EXPECT_TRUE(HasOutlineOfSlot(head_, 12, 2));
  const SIZE two = MenuSize();
  // The menu's frame is the system's; everything inside it twice as large,
  // each row's height as the font at each size rounds it: with the fonts
  // some machines have, a pixel a row either way, for the menu's rows and
  // separators.
  EXPECT_NEAR(two.cx, 2 * one.cx, 8) << "1x: " << one.cx << " x " << one.cy;
  EXPECT_NEAR(two.cy, 2 * one.cy, 24) << "1x: " << one.cx << " x " << one.cy;
}

// The remote's lamps: the pixels of a 4-pixel circle, each a 2 x 2 square,
// as on every backend.
TEST_F(Brizel, AtScale2TheLampsAreTheCirclesPixelsEachATwoByTwoSquare) {
  WriteFile(ini_, "[FAN]\r\nSPEED=2\r\nPOWER=0\r\nREMOCON=YES\r\nCOLOR=0\r\n[KUBI]\r\n"
                  "SWITCH=1\r\nSTART=1\r\nEND=6\r\nHEI=2\r\n[Location]\r\nLeft=3000\r\nTop=3000\r\n"
                  "[LocationR]\r\nLeft=4500\r\nTop=4500\r\n");
  Start(L"--scale 2", true);
  if (HasFatalFailure()) return;
  constexpr int k = 2;
  const RECT place = WindowPlace(remote_);
  const int width = place.right - place.left, height = place.bottom - place.top;
  ASSERT_EQ(width, 20 * k);
  const float lefts[4] = {20, 80, 140, 200};  // the lamps' boxes on the remote, twips
  int wrong = -1, lamp_pixels = 0;
  for (DWORD waited = 0; waited < kPatience && wrong != 0; waited += 50) {
    Sleep(50);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
    wrong = lamp_pixels = 0;
    for (float left : lefts) {
      const brizel::backend::CirclePixels c = brizel::backend::CircleInBox(left, 320, 105, 60);
      const std::vector<brizel::backend::CircleRow> rows = brizel::backend::CircleRows(c.diameter);
      for (int py = 0; py < c.diameter * k; ++py) {
        for (int px = 0; px < c.diameter * k; ++px) {
          const brizel::backend::CircleRow& row = rows[static_cast<std::size_t>(py / k)];
          const bool inside = px / k >= row.left && px / k < row.right;
          const COLORREF got = GetPixel(dc, c.left * k + px, c.top * k + py);
          const bool lamp = got == RGB(0, 255, 0) || got == RGB(0, 140, 0);
          lamp_pixels += lamp;
          wrong += lamp != inside;
        }
      }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  EXPECT_EQ(wrong, 0) << "lamp pixels where the circle is not, or none where it is";
  EXPECT_EQ(lamp_pixels, 4 * 12 * k * k) << "each lamp is 12 pixels of 1x";
}

// Dragged onto a monitor of twice the dots per inch: the whole fan, the
// remote too, twice its size, every outline its slot's x 2, the head on the
// base; what is saved is where it then stands.
TEST_F(Brizel, ANewDpiRescalesTheWholeFanWhereItStands) {
  WriteFile(ini_, "[FAN]\r\nSPEED=2\r\nPOWER=4\r\nREMOCON=YES\r\nCOLOR=0\r\n[KUBI]\r\n"
                  "SWITCH=1\r\nSTART=1\r\nEND=6\r\nHEI=0\r\n[Location]\r\nLeft=3000\r\nTop=4500\r\n"
                  "[LocationR]\r\nLeft=6000\r\nTop=4500\r\n");
  Start(L"", true);
  if (HasFatalFailure()) return;
  // The base at 201, 310; the head one pixel left of it and 10 above.
  ASSERT_EQ(WindowPlace(base_).left, 201);
  // The system's news, without a suggested place (the base stays where it is).
  SendMessageW(base_, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(192, 192), 0);
  const RECT head = WindowPlace(head_), base = WindowPlace(base_), remote = WindowPlace(remote_);
  EXPECT_EQ(base.left, 201);
  EXPECT_EQ(base.top, 310);
  EXPECT_EQ(base.right - base.left, 68);
  EXPECT_EQ(head.right - head.left, 68);
  EXPECT_EQ(remote.right - remote.left, 40);
  EXPECT_EQ(remote.bottom - remote.top, 90);
  // Seated at the new scale: 15 twips left, 150 up, two pixels to the twips' one.
  EXPECT_EQ(head.left, 201 - 2);
  EXPECT_EQ(head.top, 310 - 20);
  EXPECT_TRUE(HasOutlineOfSlot(head_, 12, 2));
  EXPECT_TRUE(HasOutlineOfSlot(base_, brizel::app::kSlotBaseHigh, 2));
  ExitThroughTheMainMenu();
  if (HasFatalFailure()) return;
  // The base at 201 pixels of 2x is 1507.5 twips, kept whole as 1508 (the
  // even neighbour of a half); the head 15 twips left of it, 1493, stands on
  // pixel 199 as it did.
  EXPECT_EQ(SectionLines(ReadFile(ini_), "Location"),
            (std::vector<std::string>{"Left=1493", "Top=2175"}));
}

// A scale the user chose ("--scale 1") holds on a monitor of any dpi.
TEST_F(Brizel, AChosenScaleHoldsWhenTheDpiChanges) {
  Start(L"--scale 1");
  if (HasFatalFailure()) return;
  const RECT before = WindowPlace(head_);
  SendMessageW(base_, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(192, 192), 0);
  const RECT after = WindowPlace(head_);
  EXPECT_EQ(after.right - after.left, 34);
  EXPECT_EQ(after.left, before.left);
  EXPECT_TRUE(HasOutlineOfSlot(head_, 12, 1));
}

// Windows must not stretch the program's bitmap: its manifest says it
// handles the dpi of every monitor itself.
TEST(BrizelExe, ItsManifestDeclaresPerMonitorDpiAwareness) {
  HMODULE module = LoadLibraryExW(BrizelExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(found, nullptr) << "no manifest";
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  const std::string manifest(bytes, SizeofResource(module, found));
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos) << manifest;
  FreeLibrary(module);
}

TEST(BrizelExe, CarriesItsIconAndVersion) {
  const std::wstring exe = BrizelExe();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &handle);
  ASSERT_GT(size, 0u) << "no version resource";
  std::vector<unsigned char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // The version of project(VERSION), as the program itself has it.
  EXPECT_EQ(fixed->dwFileVersionMS, (brizel::kVersionMajor << 16) | brizel::kVersionMinor);
  EXPECT_EQ(fixed->dwFileVersionLS, brizel::kVersionPatch << 16);
  // The texts a file's properties show, from its one language block.
  const std::pair<const wchar_t*, std::string> texts[] = {
      {L"CompanyName", BRIZEL_DEVELOPER}, {L"LegalCopyright", BRIZEL_COPYRIGHT},
      {L"ProductName", "Brizel"},         {L"ProductVersion", brizel::kVersion},
      {L"FileVersion", brizel::kVersion}, {L"OriginalFilename", "brizel.exe"}};
  for (const auto& [key, expected] : texts) {
    wchar_t* text = nullptr;
    UINT chars = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
    ASSERT_TRUE(VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &chars))
        << "no " << brizel::platform::win32::Narrow(std::wstring(key));
    EXPECT_EQ(brizel::platform::win32::Narrow(std::wstring(text)), expected);
  }

  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
  HANDLE icon = LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0);
  EXPECT_NE(icon, nullptr);
  // A 32 x 32 icon, as the icon picture is.
  ICONINFO parts{};
  ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &parts));
  BITMAP mask{};
  GetObjectW(parts.hbmMask, sizeof(mask), &mask);
  EXPECT_EQ(mask.bmWidth, 32);
  DeleteObject(parts.hbmMask);
  DeleteObject(parts.hbmColor);
  DestroyIcon(static_cast<HICON>(icon));
  FreeLibrary(module);
}

}  // namespace
