// The Win32 platform layer in its own process: the platform contract
// (tests/contract), and what each operation does to real windows, read back
// through the Win32 API: regions, styles, messages, menus and dialogs.
#include <gtest/gtest.h>

#include "backends/win32/windows_api.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/fan_state.h"
#include "platform/twips.h"
#include "backends/win32/utf16.h"
#include "backends/win32/win32_menu.h"
#include "backends/win32/win32_platform.h"
#include "backends/win32/win32_window.h"
#include "ui/frm_version.h"
#include "ui/menu_tree.h"
#include "shape/rgn_proc.h"
#include "slot_region.h"
#include "tests/contract/contract.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace brizel::backends::win32 {
namespace {

using platform::PictureId;

// One platform object serves the whole process: it is made at the first call and never deleted,
// and the tests and the contract backend share it. Whatever a test changes on it (the scale, the
// monitor listener, a timer) is still there for the next test, so each must put such state back
// before it ends.
Win32Platform& ThePlatform() {
  static Win32Platform* platform = new Win32Platform(GetModuleHandleW(nullptr));
  return *platform;
}

// The outline table is filled once, by the lambda that initialises the static, and kept until the
// process ends. It is handed out as const, so the pointers SlotRects gives stay valid and no test
// can change the rectangles another compares with.
const app::FanState& Slots() {
  static app::FanState* fan = [] {
    auto* state = new app::FanState();
    shape::Load_RGNData(*state);
    return state;
  }();
  return *fan;
}

// A slot's rectangles and their count, as the fan hands them to the platform.
const std::int32_t* SlotRects(int slot) { return Slots().RGN[slot].rect(0); }
int SlotCount(int slot) { return Slots().RGN[slot].nCount; }

// The system's own region of the slot.
HRGN SystemRegion(int slot) { return win32test::SlotRegionOf(Slots().RGN[slot]); }

// The cast is unchecked: it holds only for windows that came from ThePlatform(), whose windows are
// of the Win32 class.
HWND Hwnd(platform::Window& window) { return static_cast<backends::win32::Win32Window&>(window).hwnd(); }

// Writes down what the window reports as short strings in order of arrival, so a test compares a
// whole sequence at once: a right press at 20,30 becomes "down 2 20,30". Positions are cut to
// whole numbers. Paints are counted apart from `seen`, since one arriving between two messages
// would otherwise break an expected list.
struct Events : platform::WindowListener {
  std::vector<std::string> seen;
  int paints = 0;
  void Paint() override { ++paints; }
  void MouseDown(int button, int, float x, float y) override {
    seen.push_back("down " + std::to_string(button) + " " + std::to_string(int(x)) + "," +
                   std::to_string(int(y)));
  }
  void MouseUp(int button, int, float x, float y) override {
    seen.push_back("up " + std::to_string(button) + " " + std::to_string(int(x)) + "," +
                   std::to_string(int(y)));
  }
  void ControlMouseDown(int index, int button, int, float x, float y) override {
    seen.push_back("control " + std::to_string(index) + " down " + std::to_string(button) + " " +
                   std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
  // The position is left out of the string, so a release reads the same wherever the mouse was let
  // go.
  void ControlMouseUp(int index, int button, int, float, float) override {
    seen.push_back("control " + std::to_string(index) + " up " + std::to_string(button));
  }
  void QueryUnload() override { seen.push_back("close"); }
};

// Sizes and places are in twips, 15 to a pixel at scale 1: 510 x 705 makes a window of 34 x 47
// pixels, and 1500 puts it at pixel 100. The spec holds a bare pointer to the listener, so callers
// declare the listener before the window; it is then destroyed after it.
std::unique_ptr<platform::Window> MakeWindow(platform::WindowListener* listener, float left = 1500, float top = 1500) {
  platform::WindowSpec spec;
  spec.left = left, spec.top = top, spec.width = 510, spec.height = 705;
  spec.listener = listener;
  return ThePlatform().NewWindow(spec);
}

// Runs the program's loop until `done`, for at most ten seconds.
bool PumpUntil(const std::function<bool()>& done) {
  const ULONGLONG until = GetTickCount64() + 10000;
  // The condition is looked at before the clock, so one that already holds gives true without a
  // single pass of the loop.
  while (!done()) {
    if (GetTickCount64() > until) return false;
    ThePlatform().ProcessPendingEvents();
    // Gives the processor away between passes; without it the wait would spin at full load for up
    // to ten seconds.
    Sleep(1);
  }
  return true;
}

TEST(Win32Regions, EachRequestIsAFreshRegionOfTheBlock) {
  for (int slot : {0, 12, 14, 27, 28, 29, 31}) {
    // An OutlineHandle is the HRGN carried as a number, with 0 for failure, which is why the
    // checks below cast it back before handing it to GDI.
    const platform::OutlineHandle first = ThePlatform().CreateOutline(SlotRects(slot), SlotCount(slot));
    const platform::OutlineHandle second = ThePlatform().CreateOutline(SlotRects(slot), SlotCount(slot));
    ASSERT_NE(first, 0u) << "slot " << slot;
    ASSERT_NE(second, 0u) << "slot " << slot;
    EXPECT_NE(first, second) << "a window owns its region: each request needs its own";
    HRGN expected = SystemRegion(slot);
    EXPECT_TRUE(EqualRgn(reinterpret_cast<HRGN>(first), expected)) << "slot " << slot;
    EXPECT_TRUE(EqualRgn(reinterpret_cast<HRGN>(second), expected)) << "slot " << slot;
    // No window was given these two regions, so they still belong to the test, and it deletes them
    // along with the one it compared them with.
    DeleteObject(expected);
    DeleteObject(reinterpret_cast<HRGN>(first));
    DeleteObject(reinterpret_cast<HRGN>(second));
  }
}

TEST(Win32Regions, AWindowIsCutToTheRegionItIsGiven) {
  Events events;
  auto window = MakeWindow(&events);
  for (int slot : {12, 13, 29, 31}) {
    const platform::OutlineHandle region = ThePlatform().CreateOutline(SlotRects(slot), SlotCount(slot));
    // From here the region belongs to the window, as with SetWindowRgn, so it is not deleted
    // below, unlike `actual` and `expected`. Going through several slots on one window also shows
    // that a new outline replaces the one before.
    ASSERT_TRUE(window->SetOutline(region, true));
    // GetWindowRgn copies into a region that must already exist, so an empty one is made to
    // receive the copy.
    HRGN actual = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(Hwnd(*window), actual), ERROR);
    HRGN expected = SystemRegion(slot);
    EXPECT_TRUE(EqualRgn(actual, expected)) << "slot " << slot;
    DeleteObject(actual);
    DeleteObject(expected);
  }
}

TEST(Win32Windows, BorderlessToolWindowsShownTopmost) {
  Events events;
  auto window = MakeWindow(&events);
  const HWND hwnd = Hwnd(*window);
  EXPECT_FALSE(window->Visible());
  EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_POPUP);
  EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_STYLE) & (WS_CAPTION | WS_BORDER | WS_THICKFRAME));
  // Looked at before and after the call, so the bit seen afterwards is known to come from
  // SetTopMost and not from the window's creation.
  EXPECT_FALSE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) << "topmost before SetTopMost";
  EXPECT_TRUE(window->SetTopMost());
  EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST(Win32Windows, MouseReachesTheWindowOrThePictureControlUnderIt) {
  Events events;
  auto window = MakeWindow(&events);
  // 30 twips is two pixels; the control is the 8 x 6 faster button.
  const int control = window->AddPictureControl(platform::PictureId::kButtonFaster, 30, 45);
  EXPECT_EQ(control, 0);
  const HWND hwnd = Hwnd(*window);
  // SendMessageW to a window of the same thread runs its procedure before returning, so `seen` is
  // complete without pumping the loop. The coordinates are client pixels, and the log numbers the
  // right button 2 and the left one 1.
  SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 30));
  SendMessageW(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(21, 31));
  // The control starts at pixel 2,3 (30 and 45 twips), and its presses are reported from its own
  // corner: 4,5 becomes 2,2. The press at 9,8 below hits the last pixel of the 8 x 6 picture and
  // becomes 7,5, so both ends of the hit area are covered.
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 5));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(4, 5));
  // A release goes where the press went, wherever the mouse is then.
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(9, 8));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"down 2 20,30", "up 2 21,31",
                                                   "control 0 down 1 2,2", "control 0 up 1",
                                                   "control 0 down 1 7,5", "control 0 up 1",
                                                   "close"}));
  EXPECT_TRUE(IsWindow(hwnd)) << "a close request leaves the window to its owner";
  window->MoveControl(control, 30, 53);  // 8 twips down: the next pixel row
  // The place is kept in twips as given, not rounded to the pixel it is drawn at: row 4 alone
  // would give back 60.
  EXPECT_EQ(window->ControlTop(control), 53);
  events.seen.clear();
  // Pixel 2,3 was the control's top left corner before the move. At 53 twips the control begins at
  // row 4, so the same pixel now belongs to the window, which shows that the hit test uses the new
  // place.
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 3));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 3));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"down 1 2,3", "up 1 2,3"}));
}

// Keeps each notice in order of arrival, so a test can check both how many came and which came
// last.
struct MoveLog : platform::MoveListener {
  std::vector<platform::MoveNotice> seen;
  void WindowMoved(platform::MoveNotice notice) override { seen.push_back(notice); }
};

TEST(Win32FollowMoves, FollowersHearMovesAndTheWindowHandlesThemAsBefore) {
  Events events;
  auto window = MakeWindow(&events);
  const HWND hwnd = Hwnd(*window);
  // Remembered so that a follower added by swapping in another window procedure would be noticed.
  const LONG_PTR original = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
  MoveLog first, second;
  window->FollowMoves(&first);
  window->FollowMoves(&second);
  EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), original) << "no procedure is replaced";

  // SWP_NOSIZE makes the two zeros for width and height ignored. The move is carried out before
  // the call returns, so each follower must by now have exactly one kMoved.
  SetWindowPos(hwnd, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(first.seen, std::vector<platform::MoveNotice>{platform::MoveNotice::kMoved});
  EXPECT_EQ(second.seen, std::vector<platform::MoveNotice>{platform::MoveNotice::kMoved});
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, 300) << "the window still moves";
  // A step of a move the system's move loop runs.
  RECT step{310, 200, 344, 247};
  // WM_MOVING carries the rectangle proposed for the window, here 34 x 47 pixels at 310,200.
  // Sending it by hand stands for one step of a drag without entering the system's modal move
  // loop, which would wait for a real mouse.
  SendMessageW(hwnd, WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&step));
  EXPECT_EQ(first.seen.back(), platform::MoveNotice::kMoving);
  // Other messages reach the window's own handling.
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  EXPECT_EQ(events.seen, std::vector<std::string>{"down 1 1,1"});
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));

  // One kMoved and one kMoving so far. After `second` stops, the next move leaves it at 2 and
  // brings `first` to 3.
  EXPECT_EQ(second.seen.size(), 2u);
  window->StopFollowing(&second);
  // The place has to differ from the last one: a SetWindowPos to where the window already stands
  // is no move, and `first` would stay at 2.
  SetWindowPos(hwnd, nullptr, 330, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(second.seen.size(), 2u) << "stopped";
  EXPECT_EQ(first.seen.size(), 3u) << "still following";
  // The logs are declared after the window and so are destroyed before it; both stop following
  // first, or the window would be left holding a pointer to a dead listener.
  window->StopFollowing(&first);
}

// Counts its ticks and then runs `on_tick` if one is set. The menu and dialog tests use that
// function to act from inside a modal loop, where the test's own code is blocked.
struct Ticker : platform::TimerListener {
  std::function<void()> on_tick;
  int ticks = 0;
  void Tick() override {
    ++ticks;
    if (on_tick) on_tick();
  }
};

// The system's timer resolution is raised to 1 ms (timeBeginPeriod) while a
// timer is set faster than the default system tick of 15.6 ms, and given
// back when none is; the window timer and the set's own waits are asked for
// the timer's period, floored to 10 ms. Read back, not timed.
TEST(Win32Timers, AFastTimerRaisesTheResolutionAndAsksForItsFlooredPeriod) {
  const TimerSet& timers = ThePlatform().Timers();
  // The platform is shared, so a fast timer left over from an earlier test would make every check
  // below meaningless; the test stops here instead.
  ASSERT_FALSE(timers.ResolutionRaised());
  Ticker fast_ticks, slow_ticks;
  auto fast = ThePlatform().CreateTimer(&fast_ticks);
  auto slow = ThePlatform().CreateTimer(&slow_ticks);
  // This timer runs through the whole test. It shows that a timer at 20 ms does not raise the
  // resolution by itself, and at the end that the fast timer's going leaves its periods alone.
  slow->SetInterval(20);
  slow->SetEnabled(true);
  EXPECT_FALSE(timers.ResolutionRaised()) << "at 20 ms";
  EXPECT_EQ(timers.SystemPeriods(*slow), (std::vector<int>{20, 20}));
  struct Case {
    int interval, period;
    bool raised;
  };
  // 1 and 9 are lifted to the floor of 10, while 10 and above keep their own period. 15 and 16 lie
  // on either side of the 15.6 ms tick, so `raised` must change between them.
  for (const Case& c : {Case{1, 10, true}, Case{9, 10, true}, Case{10, 10, true}, Case{15, 15, true},
                        Case{16, 16, false}, Case{80, 80, false}}) {
    SCOPED_TRACE(c.interval);
    fast->SetInterval(c.interval);
    fast->SetEnabled(true);
    EXPECT_EQ(timers.ResolutionRaised(), c.raised);
    EXPECT_EQ(timers.SystemPeriods(*fast), (std::vector<int>{c.period, c.period}))
        << "the window timer's and the own loop's";
    // Each round ends with the timer disabled, which must leave it no system period at all; the
    // next case then starts from nothing.
    fast->SetEnabled(false);
    EXPECT_TRUE(timers.SystemPeriods(*fast).empty()) << "disabled";
  }
  // The timer is still disabled from the last round, at 80 ms. Setting the interval is by itself
  // expected to raise the resolution, without SetEnabled.
  fast->SetInterval(1);
  EXPECT_TRUE(timers.ResolutionRaised());
  fast.reset();
  EXPECT_FALSE(timers.ResolutionRaised()) << "given back when the fast timer goes";
  EXPECT_EQ(timers.SystemPeriods(*slow), (std::vector<int>{20, 20}));
}

// What an open popup menu shows, read from inside its own loop.
struct MenuItem {
  std::string caption;  // "-" for a separator
  bool checked;
  bool submenu;
  // Lets two whole menus be compared with one EXPECT_EQ on their vectors.
  bool operator==(const MenuItem&) const = default;
};

std::vector<MenuItem> ReadMenu(HMENU menu) {
  std::vector<MenuItem> items;
  // Items are asked for by position (the TRUE below), as separators need not have an id of their
  // own. `info` is built afresh in each round because GetMenuItemInfoW writes the text's length
  // back into `cch`, which must hold the buffer's size at every call.
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    wchar_t text[128] = {};
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 128;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    const bool separator = info.fType & MFT_SEPARATOR;
    items.push_back({separator ? "-" : Narrow(text, static_cast<int>(wcslen(text))),
                     (info.fState & MFS_CHECKED) != 0, info.hSubMenu != nullptr});
  }
  return items;
}

// Finds the window in which the system shows a popup menu; "#32768" is the class name Windows
// gives it. Only this thread's windows are searched, so a menu open in another program is not
// taken for ours. Null means that no menu is up yet, and the callers then wait for their next
// tick.
HWND FindOpenMenu() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wstring(name) == L"#32768" && IsWindowVisible(window)) {
          *reinterpret_cast<HWND*>(result) = window;
          // FALSE ends the enumeration at the first match; TRUE goes on to the next window.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Opens `root` from a window of its own; `look` runs once, inside the menu's
// own loop, with the open menu's window. Returns what the menu gives.
int WithOpenMenu(const platform::MenuNode& root, const std::function<void(HWND menu_window)>& look) {
  // PopupMenu does not return while the menu is open, but the menu's own loop still delivers timer
  // messages, so the work is done from a tick. Every 20 ms the tick looks for the menu's window
  // and, once it is there, calls `look`. `look` has to get the menu closed, or PopupMenu never
  // comes back.
  Events events;
  auto owner = MakeWindow(&events);
  owner->Show();
  Ticker ticker;
  auto timer = ThePlatform().CreateTimer(&ticker);
  ticker.on_tick = [&] {
    HWND menu_window = FindOpenMenu();
    if (!menu_window) return;
    // Turned off before `look` runs, so that messages handled inside `look` cannot bring another
    // tick and run it twice.
    timer->SetEnabled(false);
    look(menu_window);
  };
  timer->SetInterval(20);
  timer->SetEnabled(true);
  const int chosen = owner->PopupMenu(root);
  // Covers a menu that ended before any tick found it; otherwise the timer is already off.
  timer->SetEnabled(false);
  return chosen;
}

// Builds an entry without children. Callers fill in a submenu's children before putting it in its
// parent, because the braced list copies the nodes as they are at that moment.
platform::MenuNode Node(int id, const char* caption, bool checked = false, bool visible = true) {
  platform::MenuNode node;
  node.id = id, node.caption = caption, node.checked = checked, node.visible = visible;
  return node;
}

// The tree mixes visible and hidden entries at both levels: a hidden submenu with children, a
// hidden separator and a hidden item inside a visible submenu. Of the six entries under the root
// four must show, and the chosen one is told by its id and not by its place.
TEST(Win32Menus, TheMenuShowsExactlyTheVisibleItemsAndReturnsTheChosenOne) {
  platform::MenuNode root = Node(0, "mpop");
  platform::MenuNode speed = Node(1, "風量", false, false);
  speed.children = {Node(2, "最強"), Node(3, "強", true)};
  platform::MenuNode height = Node(4, "高さ");
  height.children = {Node(5, "高"), Node(6, "中", false, false), Node(7, "低", true)};
  root.children = {speed, Node(8, "-", false, false), height, Node(9, "リモコンを使う", true),
                   Node(10, "-"), Node(11, "終了")};

  Events events;
  auto owner = MakeWindow(&events);
  owner->Show();
  std::vector<MenuItem> shown, submenu;
  // A timer runs inside the menu's own loop: it reads the open menu and
  // then picks the last item with the keyboard.
  Ticker ticker;
  auto timer = ThePlatform().CreateTimer(&ticker);
  ticker.on_tick = [&] {
    HWND menu_window = FindOpenMenu();
    // The second condition keeps a later tick from reading the menu again and posting the keys
    // twice.
    if (!menu_window || !shown.empty()) return;
    // MN_GETHMENU asks a menu's window for the HMENU it shows.
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0));
    shown = ReadMenu(menu);
    // The submenu is read through its handle without being opened. It is at position 0 because the
    // hidden entry before it takes no place in the real menu.
    if (shown.size() > 0 && shown[0].submenu) submenu = ReadMenu(GetSubMenu(menu, 0));
    timer->SetEnabled(false);
    // With nothing selected yet, Up wraps round to the last item, and Return then picks it. The
    // keys are posted, not sent, so that the menu's own loop takes them from the queue after this
    // tick has returned.
    PostMessageW(menu_window, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(menu_window, WM_KEYDOWN, VK_RETURN, 0);
  };
  timer->SetInterval(20);
  timer->SetEnabled(true);
  const int chosen = owner->PopupMenu(root);
  timer->SetEnabled(false);

  EXPECT_EQ(shown, (std::vector<MenuItem>{{"高さ", false, true},
                                          {"リモコンを使う", true, false},
                                          {"-", false, false},
                                          {"終了", false, false}}));
  EXPECT_EQ(submenu, (std::vector<MenuItem>{{"高", false, false}, {"低", true, false}}));
  // The id given to the last node. Its position among the shown items would be 3, so returning a
  // position would be noticed.
  EXPECT_EQ(chosen, 11);
}

// The captions of a menu and of its submenus, each once, and whether every
// item but the separators is drawn by the program.
void ReadCaptions(HMENU menu, std::vector<std::wstring>& captions, bool& all_owner_drawn) {
  // Goes down into each submenu right after its own caption. The flag is only ever cleared here,
  // so the caller starts it as true, and a single item drawn by the system at any depth leaves it
  // false.
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    wchar_t text[128] = {};
    info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 128;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    if (info.fType & MFT_SEPARATOR) continue;
    if (!(info.fType & MFT_OWNERDRAW)) all_owner_drawn = false;
    captions.emplace_back(text);
    if (info.hSubMenu) ReadCaptions(info.hSubMenu, captions, all_owner_drawn);
  }
}

// The pixels of a box of a device context, as 0xBBGGRR values.
std::vector<COLORREF> Pixels(HDC source, int x, int y, int width, int height) {
  HDC dc = CreateCompatibleDC(source);
  // Made to match `source` and not `dc`: a new memory context holds a one-pixel monochrome bitmap,
  // and a bitmap matched to that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, width, height, source, x, y, SRCCOPY);
  std::vector<COLORREF> pixels;
  // Row by row from the top, so two boxes of the same width and height compare pixel for pixel as
  // plain vectors.
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) pixels.push_back(GetPixel(dc, px, py));
  }
  // A bitmap cannot be deleted while it is selected, so the old one goes back in first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// What DrawMenuItem draws for an item of this size, read back.
std::vector<COLORREF> DrawnItem(int width, int height, const wchar_t* caption, bool checked) {
  HDC screen = GetDC(nullptr);
  // Drawn on a bitmap in the screen's own format, so that its colours are rounded as those of the
  // open menu are and the two can be compared exactly.
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  DrawMenuItem(dc, RECT{0, 0, width, height}, caption, checked, false, ThePlatform().scale());
  std::vector<COLORREF> pixels = Pixels(dc, 0, 0, width, height);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  // A context from GetDC is released, while one from CreateCompatibleDC is deleted; the two are
  // not interchangeable.
  ReleaseDC(nullptr, screen);
  return pixels;
}

TEST(Win32Menus, TheOpenMenusCaptionsAreDrawnHereInAFaceThatHasTheirGlyphs) {
  ui::MenuTree tree;
  std::vector<std::wstring> captions;
  bool all_owner_drawn = true;
  // "電源", the second item: no submenu arrow of the system's over it.
  std::vector<COLORREF> on_screen, drawn, drawn_checked;
  // Everything that needs the live menu is gathered inside the callback; the checks come
  // afterwards, when the menu is closed and the vectors hold copies.
  WithOpenMenu(tree[ui::kMpop], [&](HWND menu_window) {
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0));
    ReadCaptions(menu, captions, all_owner_drawn);
    RECT item{};
    // For a popup menu the rectangle comes back in screen coordinates, whereas the window's
    // context counts from its client corner; hence the ScreenToClient below. Position 1 is the
    // second item.
    GetMenuItemRect(nullptr, menu, 1, &item);
    const int w = item.right - item.left, h = item.bottom - item.top;
    POINT at{item.left, item.top};
    ScreenToClient(menu_window, &at);
    HDC dc = GetDC(menu_window);
    on_screen = Pixels(dc, at.x, at.y, w, h);
    ReleaseDC(menu_window, dc);
    // Drawn at the size the item has on the screen, since a different width or height would make
    // the vectors differ whatever was drawn.
    drawn = DrawnItem(w, h, L"電源", false);
    drawn_checked = DrawnItem(w, h, L"電源", true);
    PostMessageW(menu_window, WM_KEYDOWN, VK_ESCAPE, 0);
  });

  ASSERT_FALSE(captions.empty()) << "the menu never opened";
  EXPECT_TRUE(all_owner_drawn) << "the system draws some items in its own menu font";
  // The open menu shows what the program draws, and a check mark shows.
  ASSERT_FALSE(on_screen.empty());
  EXPECT_EQ(on_screen, drawn) << "the item on the screen is not the one drawn here";
  EXPECT_NE(drawn_checked, drawn) << "a check mark draws nothing";

  // Every caption's every character is in the face the items are drawn in:
  // none comes out as a box.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont(ThePlatform().scale()));
  wchar_t face[LF_FACESIZE] = {};
  // Gives the name of the face GDI really selected, which can be a substitute for the one the font
  // asked for.
  GetTextFaceW(dc, LF_FACESIZE, face);
  for (const std::wstring& caption : captions) {
    std::vector<WORD> glyphs(caption.size());
    // With this flag a character the face lacks comes back as 0xFFFF, not as the index of the
    // face's default box, so missing ones can be counted.
    ASSERT_NE(GetGlyphIndicesW(dc, caption.c_str(), static_cast<int>(caption.size()), glyphs.data(),
                               GGI_MARK_NONEXISTING_GLYPHS),
              GDI_ERROR);
    EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), WORD{0xFFFF}), 0)
        << Narrow(caption) << " has characters that " << Narrow(face) << " lacks";
  }
  // Japanese forms of the characters, not a Chinese or Korean face's.
  const std::wstring name = face;
  for (const wchar_t* other : {L" SC", L" TC", L" HK", L" KR"}) {
    EXPECT_EQ(name.find(other), std::wstring::npos) << Narrow(name) << " is not a Japanese face";
  }
  // The test can tell: a character no face has comes out missing.
  WORD none = 0;
  const wchar_t unassigned = 0xFFFE;
  GetGlyphIndicesW(dc, &unassigned, 1, &none, GGI_MARK_NONEXISTING_GLYPHS);
  EXPECT_EQ(none, 0xFFFF);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
}

// Every item, separators too, k times its size at 1x, within the rounding of
// a font k times as tall.
TEST(Win32Menus, ItemsAreMeasuredAtTheOwnersScale) {
  ui::MenuTree tree;
  // Four entries so that the scale is the index; entry 0 stays empty.
  std::vector<std::vector<SIZE>> sizes(4);  // by scale 1..3, each item of the menu
  WithOpenMenu(tree[ui::kMpop], [&](HWND menu_window) {
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof(info);
      // The id and the item's own data are what the system would pass along in WM_MEASUREITEM.
      // Copying them into the structure lets the handler be called directly at each scale while
      // the platform itself stays at its own.
      info.fMask = MIIM_DATA | MIIM_ID;
      GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
      for (int k = 1; k <= 3; ++k) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemID = info.wID;
        measure.itemData = info.dwItemData;
        ASSERT_TRUE(HandleMenuItemMessage(WM_MEASUREITEM, reinterpret_cast<LPARAM>(&measure), k))
            << "item " << i << " is not drawn here";
        sizes[k].push_back(SIZE{static_cast<LONG>(measure.itemWidth),
                                static_cast<LONG>(measure.itemHeight)});
      }
    }
    PostMessageW(menu_window, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  ASSERT_FALSE(sizes[1].empty()) << "the menu never opened";
  for (int k = 2; k <= 3; ++k) {
    for (std::size_t i = 0; i < sizes[1].size(); ++i) {
      SCOPED_TRACE("scale " + std::to_string(k) + ", item " + std::to_string(i));
      // The tolerance grows with the scale, as the rounding at 1x is multiplied too: an item 40
      // wide at 1x may be 117 to 123 wide at 3x.
      EXPECT_NEAR(sizes[k][i].cx, k * sizes[1][i].cx, k);
      EXPECT_NEAR(sizes[k][i].cy, k * sizes[1][i].cy, k);
    }
  }
  // Sizes of 0 would pass the comparison above at every scale, so one real height is checked as
  // well.
  EXPECT_GT(sizes[1][0].cy, 10) << "an item shorter than its text";
}

// The result must not be the id of an entry. Escape closes the menu with nothing chosen, and the
// one item here has id 2.
TEST(Win32Menus, AMenuClosedWithoutAChoiceGivesMinusOne) {
  platform::MenuNode root = Node(0, "mpopremo");
  root.children = {Node(2, "終了")};
  EXPECT_EQ(WithOpenMenu(root, [](HWND menu_window) { PostMessageW(menu_window, WM_KEYDOWN, VK_ESCAPE, 0); }),
            -1);
}

// Looks the dialog up by its window class whatever its title, and gives null when there is none;
// the tests use that null to check that the dialog is gone.
HWND FindDialog() { return FindWindowW(L"BrizelDialog", nullptr); }

// Shows `spec` modally; `look` runs once, inside the dialog's own loop, with
// the shown dialog, and must close it.
void WithOpenDialog(const platform::DialogSpec& spec, const std::function<void(HWND dialog)>& look) {
  // Works as WithOpenMenu does: ShowModalDialog blocks until the dialog is closed, so `look` is
  // run from a timer tick that the dialog's loop delivers.
  Ticker ticker;
  auto timer = ThePlatform().CreateTimer(&ticker);
  ticker.on_tick = [&] {
    HWND dialog = FindDialog();
    // The window exists for a while before it is shown; waiting until it is visible lets `look`
    // see it finished.
    if (!dialog || !IsWindowVisible(dialog)) return;
    timer->SetEnabled(false);
    look(dialog);
  };
  timer->SetInterval(20);
  timer->SetEnabled(true);
  ThePlatform().ShowModalDialog(spec);
  timer->SetEnabled(false);
}

// The class name and text of each direct child, in stacking order. The callers that compare with
// the spec's order sort both sides first. Texts longer than 63 characters are cut.
std::vector<std::pair<std::wstring, std::wstring>> Children(HWND dialog) {
  std::vector<std::pair<std::wstring, std::wstring>> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[32] = {}, text[64] = {};
    GetClassNameW(child, name, 32);
    GetWindowTextW(child, text, 64);
    children.emplace_back(name, text);
  }
  return children;
}

// The program's own version dialog: a child window for each of its labels
// and buttons (the picture and the rule are painted), and Enter on the
// default button closes it.
TEST(Win32Dialogs, TheDialogShowsItsControlsAndClosesWithItsButton) {
  const platform::DialogSpec spec = ui::Version_Dialog();
  std::vector<std::pair<std::wstring, std::wstring>> expected;
  int default_id = 0;
  for (std::size_t i = 0; i < spec.controls.size(); ++i) {
    const platform::DialogControl& c = spec.controls[i];
    // The window classes the system uses for labels and buttons, so the list holds what Children
    // should read back. Controls of other kinds add nothing to it.
    if (c.kind == platform::DialogControl::Kind::kLabel) expected.emplace_back(L"Static", Widen(c.text));
    if (c.kind == platform::DialogControl::Kind::kButton) expected.emplace_back(L"Button", Widen(c.text));
    // The controls are numbered from 100, in the order the dialog lists them.
    if (c.default_button) default_id = 100 + static_cast<int>(i);
  }
  std::sort(expected.begin(), expected.end());
  // Real ids begin at 100, so 0 can only mean that no control was marked as the default; without
  // one, the key below would reach no button and the dialog would stay open.
  ASSERT_NE(default_id, 0) << "the dialog has no default button";

  std::wstring caption;
  std::vector<std::pair<std::wstring, std::wstring>> children;
  RECT client{};
  WithOpenDialog(spec, [&](HWND dialog) {
    wchar_t text[64] = {};
    GetWindowTextW(dialog, text, 64);
    caption = text;
    children = Children(dialog);
    // Taken while the dialog is up, because its window is gone by the time the size is checked.
    GetClientRect(dialog, &client);
    // Enter presses the default button.
    PostMessageW(GetDlgItem(dialog, default_id), WM_KEYDOWN, VK_RETURN, 0);
  });

  EXPECT_EQ(caption, L"バージョン情報");
  std::sort(children.begin(), children.end());
  EXPECT_EQ(children, expected);
  // Among them the title and the one button.
  using Child = std::pair<std::wstring, std::wstring>;
  EXPECT_NE(std::find(children.begin(), children.end(), Child{L"Static", L"Brizel"}), children.end());
  EXPECT_NE(std::find(children.begin(), children.end(), Child{L"Button", L"OK"}), children.end());
  EXPECT_EQ(client.right, 263);
  EXPECT_EQ(client.bottom, 75);
  EXPECT_EQ(FindDialog(), nullptr);
}

// How far below the top of a line of text its ink reaches: the baseline lies
// at the font's ascent, and each letter reaches below it by its own descent.
int InkBottom(HDC dc, const wchar_t* text) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // Each FIXED is written fraction first, so {0, 1} is 1.0 and this is the matrix that leaves
  // glyphs unchanged. GetGlyphOutlineW requires one even when only the metrics are wanted.
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  int below = 0;
  for (const wchar_t* c = text; *c; ++c) {
    GLYPHMETRICS glyph{};
    if (GetGlyphOutlineW(dc, *c, GGO_METRICS, &glyph, 0, nullptr, &identity) == GDI_ERROR) continue;
    // The origin's y is how far the glyph's top lies above the baseline. A letter 9 pixels high
    // whose top is 7 above it reaches 2 below; with an ascent of 11 the ink then ends at 13.
    // Letters that stand on the baseline add 0, and `below` never falls under 0.
    below = std::max(below, static_cast<int>(glyph.gmBlackBoxY) - static_cast<int>(glyph.gmptGlyphOrigin.y));
  }
  return metrics.tmAscent + below;
}

TEST(Win32Dialogs, TheVersionDialogStandsAboveTheTopmostFanHasOnlyACloseButtonAndEveryLineFits) {
  const platform::DialogSpec spec = ui::Version_Dialog();
  Events events;
  // 7455 and 5535 twips are pixels 497 and 369. The window is never shown, which does no harm
  // here: GetWindow walks hidden windows as well.
  auto fan = MakeWindow(&events, 7455, 5535);  // where the fan stands, under the dialog
  ASSERT_TRUE(fan->SetTopMost());
  LONG_PTR style = 0, ex_style = 0;
  bool fan_below = false;
  struct Line {
    std::wstring text;
    SIZE extent;  // its width, and how far down its ink reaches
    RECT box;
  };
  std::vector<Line> lines;
  WithOpenDialog(spec, [&](HWND dialog) {
    style = GetWindowLongPtrW(dialog, GWL_STYLE);
    ex_style = GetWindowLongPtrW(dialog, GWL_EXSTYLE);
    // GW_HWNDNEXT goes down the stacking order from the dialog, so meeting the fan on the way
    // proves that it lies below.
    for (HWND h = GetWindow(dialog, GW_HWNDNEXT); h; h = GetWindow(h, GW_HWNDNEXT)) {
      if (h == Hwnd(*fan)) fan_below = true;
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t text[128] = {};
      GetWindowTextW(child, text, 128);
      Line line{text, {}, {}};
      // A client rectangle starts at 0,0, so its right and bottom serve as the width and height in
      // the checks below.
      GetClientRect(child, &line.box);
      HDC dc = GetDC(child);
      // GetDC gives a context with the system's default font, so the font the control really uses
      // has to be selected before measuring.
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
      GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &line.extent);
      // Replaces the font's full line height with the lowest ink. The full height keeps room for
      // descenders the text may not have, and would fail a label that shows all of its text.
      line.extent.cy = InkBottom(dc, text);
      SelectObject(dc, old);
      ReleaseDC(child, dc);
      lines.push_back(line);
    }
    // The title bar's close button.
    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  });

  EXPECT_TRUE(ex_style & WS_EX_TOPMOST) << "the topmost fan covers the dialog";
  EXPECT_TRUE(fan_below) << "the fan is not below the dialog";
  EXPECT_TRUE(style & WS_SYSMENU) << "no close button";
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  std::size_t texts = 0;
  // Adds 1 for each control that has a text. Those alone should have become child windows, so the
  // count must match the lines collected.
  for (const platform::DialogControl& c : spec.controls) texts += !c.text.empty();
  EXPECT_EQ(lines.size(), texts);
  for (const Line& line : lines) {
    // A static control wraps a line that is too long, and cuts the rest off.
    EXPECT_LE(line.extent.cx, line.box.right) << Narrow(line.text) << " does not fit on its line";
    EXPECT_LE(line.extent.cy, line.box.bottom) << Narrow(line.text) << " is cut at the bottom";
  }
  EXPECT_EQ(FindDialog(), nullptr) << "the close button did not close the dialog";
}

// The system tells every top-level window that the display changed; the
// program hears it once, from the message loop.
TEST(Win32Process, AChangeOfTheDisplayReachesTheMonitorListenerOnce) {
  struct Counter : platform::MonitorListener {
    int changes = 0;
    void MonitorsChanged() override { ++changes; }
  } counter;
  Events events;
  auto window = MakeWindow(&events);
  window->Show();
  // Set after the window is shown, so that only the broadcast below is meant to be counted.
  ThePlatform().SetMonitorListener(&counter);
  const LPARAM size = MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  DWORD_PTR ignored = 0;
  // The message carries the colour depth and the present screen size, so it announces no real
  // change. It goes to the other programs' windows too, and the timeout with SMTO_ABORTIFHUNG
  // keeps one that does not answer from blocking the test.
  SendMessageTimeoutW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, size, SMTO_ABORTIFHUNG, 5000, &ignored);
  EXPECT_TRUE(PumpUntil([&] { return counter.changes > 0; })) << "no notice";
  // The loop above stops at the first notice; these further passes give a second one the time to
  // arrive and be counted.
  for (int i = 0; i < 20; ++i) ThePlatform().ProcessPendingEvents();
  EXPECT_EQ(counter.changes, 1);
  // `counter` ends with this test while the platform lives on, so its pointer must not stay
  // registered.
  ThePlatform().SetMonitorListener(nullptr);
}

// A window moved onto a monitor of another dots per inch: every window of the
// program takes the new scale, at its size in twips, cut to its outline at
// that scale; the one the system moves goes where it says.
RECT WindowPlace(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

TEST(Win32Scale, ANewDpiRescalesEveryWindowWithItsOutline) {
  // The expected sizes below are multiples of those at scale 1, so another starting scale would
  // spoil them all.
  ASSERT_EQ(ThePlatform().scale(), 1) << "the tests run at 96 dpi";
  Events moved_events, other_events;
  auto moved = MakeWindow(&moved_events, 1500, 1500);
  auto other = MakeWindow(&other_events, 4500, 3000);
  const int slot = app::kSlotBaseLow;
  ASSERT_TRUE(moved->SetOutline(ThePlatform().CreateOutline(SlotRects(slot), SlotCount(slot)), true));
  moved->Show();
  other->Show();
  // The bounding box of the window's region, counted from the window's own corner, so moving the
  // window does not change it.
  auto box_of = [](platform::Window& w) {
    RECT box{};
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(Hwnd(w), region);
    GetRgnBox(region, &box);
    DeleteObject(region);
    return box;
  };
  const RECT box_at_1 = box_of(*moved);
  struct Moves : platform::MoveListener {
    int moves = 0;
    // Adds 1 for kMoved and 0 for other notices.
    void WindowMoved(platform::MoveNotice notice) override { moves += notice == platform::MoveNotice::kMoved; }
  } procs;
  other->FollowMoves(&procs);

  // First up to twice the size, then back. The second round checks the way down and also leaves
  // the shared platform at scale 1, which other tests count on.
  for (int dpi : {192, 96}) {
    SCOPED_TRACE("dpi " + std::to_string(dpi));
    const int k = dpi / 96;
    // At 192 dpi k is 2, so the rectangle is 68 x 94 pixels, from 300,200 to 368,294.
    const RECT suggested{300, 200, 300 + 34 * k, 200 + 47 * k};
    const RECT other_before = WindowPlace(Hwnd(*other));
    procs.moves = 0;
    // The new dpi goes in both halves of wParam and the rectangle the system proposes in lParam,
    // as in the real message. Only `moved` is sent it; `other` has to follow through the program
    // itself.
    SendMessageW(Hwnd(*moved), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(ThePlatform().scale(), k);
    const RECT m = WindowPlace(Hwnd(*moved)), o = WindowPlace(Hwnd(*other));
    EXPECT_EQ(m.left, 300);
    EXPECT_EQ(m.top, 200);
    EXPECT_EQ(m.right - m.left, 34 * k);
    EXPECT_EQ(m.bottom - m.top, 47 * k);
    // The other stays where it stands on the screen, at its new size.
    EXPECT_EQ(o.left, other_before.left);
    EXPECT_EQ(o.top, other_before.top);
    EXPECT_EQ(o.right - o.left, 34 * k);
    // Still 510 twips although it now covers 68 pixels: the scale changes how many pixels a twip
    // makes, not the size the program works with.
    EXPECT_EQ(other->Width(), 510);
    // The window keeps its pixel place, so its place in twips changes: pixel 300 is 4500 twips at
    // scale 1 but 2250 at scale 2. Anything placed relative to it has to be told, even though
    // nothing moved on the screen.
    EXPECT_GE(procs.moves, 1) << "its followers did not hear that its place in twips changed";
    // The outline: the slot's rectangles, k times over.
    const RECT box = box_of(*moved);
    EXPECT_EQ(box.left, box_at_1.left * k);
    EXPECT_EQ(box.top, box_at_1.top * k);
    EXPECT_EQ(box.right, box_at_1.right * k);
    EXPECT_EQ(box.bottom, box_at_1.bottom * k);
  }
  // `procs` is destroyed before `other`, so it must stop following while both exist.
  other->StopFollowing(&procs);
}

}  // namespace
}  // namespace brizel::backends::win32

// The platform contract on the Win32 backend, in real time.
namespace brizel::contract {
// Gives the contract tests one backend object for the whole process, around the same platform the
// tests above use. What it reports about windows, files and timers is mostly asked of Windows
// directly, so the platform's answers are checked against an outside view. The string parameter is
// not used here.
ContractBackend* TheBackend(std::string*) {
  using backends::win32::ThePlatform;
  struct Win32 final : ContractBackend {
    platform::Platform& Under() override { return ThePlatform(); }
    // Handles events for at least `ms` of real time. The pass after the loop takes what fell due
    // during the last Sleep, and makes sure that even RunFor(0) handles events once.
    void RunFor(int ms) override {
      const std::int64_t until = NowMs() + ms;
      while (NowMs() < until) {
        ThePlatform().ProcessPendingEvents();
        Sleep(1);
      }
      ThePlatform().ProcessPendingEvents();
    }
    // Lets time go by without handling any events, unlike RunFor, so that timers fall due with
    // nobody serving them.
    void Pass(int ms) override { Sleep(static_cast<DWORD>(ms)); }
    std::int64_t NowMs() override { return SteadyClockMs(); }
    std::vector<int> SystemTimerPeriods(platform::Timer& timer) override {
      return ThePlatform().Timers().SystemPeriods(timer);
    }
    static HWND Of(platform::Window& w) { return backends::win32::Hwnd(w); }
    PixelBox PlaceOnScreen(platform::Window& w) override {
      RECT rect{};
      GetWindowRect(Of(w), &rect);
      return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }
    bool ShownOnScreen(platform::Window& w) override { return IsWindowVisible(Of(w)) != FALSE; }
    bool AboveOnScreen(platform::Window& w) override {
      // Read from the topmost style and not from the stacking order, so other programs' windows
      // have no influence on it.
      return (GetWindowLongPtrW(Of(w), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    }
    std::vector<PixelRect> OutlineOnScreen(platform::Window& w) override {
      std::vector<PixelRect> rects;
      HRGN region = CreateRectRgn(0, 0, 0, 0);
      // ERROR here means that the window has no region; the list then stays empty.
      if (GetWindowRgn(Of(w), region) != ERROR) {
        // The first call, without a buffer, gives the size in bytes; the second fills it. A
        // failure gives size 0, and the empty block is then not read.
        std::vector<unsigned char> data(GetRegionData(region, 0, nullptr));
        auto* header = reinterpret_cast<RGNDATA*>(data.data());
        if (!data.empty() && GetRegionData(region, static_cast<DWORD>(data.size()), header)) {
          const auto* r = reinterpret_cast<const RECT*>(header->Buffer);
          for (DWORD i = 0; i < header->rdh.nCount; ++i) {
            rects.push_back({r[i].left, r[i].top, r[i].right, r[i].bottom});
          }
        }
      }
      DeleteObject(region);
      return rects;
    }
    PixelBox PrimaryScreen() override {
      return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    int MonitorCount() override { return GetSystemMetrics(SM_CMONITORS); }
    std::string ExecutablePath() override {
      wchar_t path[MAX_PATH];
      // The length GetModuleFileNameW returns is passed straight on, so the conversion does not
      // look for the end of the text itself.
      return backends::win32::Narrow(path, static_cast<int>(GetModuleFileNameW(nullptr, path, MAX_PATH)));
    }
    std::string ScratchFolder() override {
      // Made at the first request and kept, so every later call gets the same folder.
      if (!scratch) scratch = std::make_unique<testsupport::TempFolder>("brizel-contract");
      return backends::win32::Narrow(scratch->path().wstring());
    }
    // Points APPDATA at a folder inside the scratch one, keeping the old value for
    // RestorePerUserFolder, which must be called afterwards. Only the AppData folder is created;
    // the Brizel folder in the returned path is named but not made here.
    std::string UsePerUserFolder() override {
      wchar_t appdata[MAX_PATH] = {};
      const DWORD length = GetEnvironmentVariableW(L"APPDATA", appdata, MAX_PATH);
      if (length > 0 && length < MAX_PATH) saved_appdata = std::wstring(appdata, length);
      const std::string folder = ScratchFolder() + "\\AppData";
      CreateDirectoryW(backends::win32::Widen(folder).c_str(), nullptr);
      SetEnvironmentVariableW(L"APPDATA", backends::win32::Widen(folder).c_str());
      return folder + "\\Brizel";
    }
    void RestorePerUserFolder() override {
      // A null value removes the variable, which is right where none was set before; setting it to
      // an empty text would not be the same request.
      SetEnvironmentVariableW(L"APPDATA", saved_appdata ? saved_appdata->c_str() : nullptr);
      saved_appdata.reset();
    }
    void SetReplaceable(const std::string& path, bool replaceable) override {
      SetFileAttributesW(backends::win32::Widen(path).c_str(),
                         replaceable ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY);
    }
    std::optional<std::string> FileOnDisk(const std::string& path) override {
      return testsupport::ReadWholeFile(std::filesystem::path(backends::win32::Widen(path)));
    }
    bool FolderOnDisk(const std::string& path) override {
      const DWORD attributes = GetFileAttributesW(backends::win32::Widen(path).c_str());
      // The failure value has every bit set, the folder bit among them, so a missing path would
      // count as a folder without the first test.
      return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    std::unique_ptr<testsupport::TempFolder> scratch;
    // Empty when there is no earlier APPDATA to put back.
    std::optional<std::wstring> saved_appdata;
  };
  static Win32 backend;
  return &backend;
}
}  // namespace brizel::contract
BRIZEL_PLATFORM_CONTRACT(Win32);
