// brizel.exe at scale 2 and at the system's dots per inch: every window and
// outline k times its size, the lamps' pixels, a new dpi on the way, and a
// scale the user chose.
#include "tests/win32/fan_on_wine.h"
#include "backends/common/circle_rows.h"

namespace brizel::win32test {
namespace {

// "--scale 2": every window twice its size, every outline its slot's
// rectangles x 2, the settings in the same twips as at 1x; the 2 is no colour.
TEST_F(Brizel, AtScale2EveryOutlineIsItsSlotTimesTwoAndTheTwipsStay) {
  StoreSettings({"Location/Left=3000", "Location/Top=4500"});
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
  const std::string file = Saved();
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
  StoreSettings({"FAN/POWER=0", "FAN/REMOCON=YES", "Location/Left=3000", "Location/Top=3000",
                 "LocationR/Left=4500", "LocationR/Top=4500"});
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
      const brizel::backends::common::CirclePixels c = brizel::backends::common::CircleInBox(left, 320, 105, 60);
      const std::vector<brizel::backends::common::CircleRow> rows = brizel::backends::common::CircleRows(c.diameter);
      for (int py = 0; py < c.diameter * k; ++py) {
        for (int px = 0; px < c.diameter * k; ++px) {
          const brizel::backends::common::CircleRow& row = rows[static_cast<std::size_t>(py / k)];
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
  StoreSettings({"FAN/REMOCON=YES", "KUBI/HEI=0", "Location/Left=3000", "Location/Top=4500",
                 "LocationR/Left=6000", "LocationR/Top=4500"});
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
  EXPECT_EQ(SectionLines(Saved(), "Location"),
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

}  // namespace
}  // namespace brizel::win32test
