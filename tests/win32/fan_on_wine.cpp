#include "tests/win32/fan_on_wine.h"

#include <sstream>

#include "shape/rgn_proc.h"
#include "slot_region.h"

namespace brizel::win32test {

namespace {

std::wstring ThisFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/"));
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

}  // namespace

std::wstring BrizelExe() {
  wchar_t path[MAX_PATH];
  if (GetEnvironmentVariableW(L"BRIZEL_EXE", path, MAX_PATH) > 0) return path;
  return ThisFolder() + L"\\..\\brizel.exe";
}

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

::testing::AssertionResult HasOutlineOfSlot(HWND window, int slot, int k) {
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

void MouseTo(int x, int y, DWORD buttons) {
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

void Brizel::SetUp() {
  ASSERT_TRUE(CopyFileW(BrizelExe().c_str(), exe_.c_str(), FALSE))
      << "no brizel.exe beside the tests (or in BRIZEL_EXE)";
}

// What the program left in its folder goes with the folder.
void Brizel::TearDown() {
  if (process_.hProcess) {
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, kPatience);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
  }
}

// Starts the program and waits until its head and base (and the remote,
// when `with_remote`) are on the screen.
void Brizel::Start(const std::wstring& arguments, bool with_remote) {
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
void Brizel::Launch(const std::wstring& arguments) {
  std::wstring command = L"\"" + exe_ + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  ASSERT_TRUE(CreateProcessW(exe_.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             folder_.c_str(), &startup, &process_));
  WaitForInputIdle(process_.hProcess, kPatience);
}

// Waits for a visible window of the program of the given class.
HWND Brizel::WaitForWindow(const wchar_t* class_name) {
  for (DWORD waited = 0; waited < kPatience; waited += 50) {
    std::vector<HWND> windows = VisibleWindows(process_.dwProcessId, class_name);
    if (!windows.empty()) return windows.front();
    Sleep(50);
  }
  return nullptr;
}

// A right-button release on the head, then "終了", the menu's last item
// (the up arrow from no selection reaches it); waits for the program to end.
void Brizel::ExitThroughTheMainMenu() {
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
std::wstring Brizel::AnswerMessageBox() {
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

bool Brizel::WaitForExit(DWORD* code) {
  if (WaitForSingleObject(process_.hProcess, kPatience) != WAIT_OBJECT_0) return false;
  GetExitCodeProcess(process_.hProcess, code);
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
  process_ = {};
  return true;
}

}  // namespace brizel::win32test
