// A fan window on Windows: its class, its place and size in twips at the
// run's scale, and its parts. What it hears is in win32_window_messages.cpp,
// how it paints in win32_window_paint.cpp.
#include "backends/win32/win32_window.h"

#include <algorithm>

#include "backends/common/scaled_places.h"
#include "backends/win32/utf16.h"
#include "backends/win32/win32_pictures.h"
#include "backends/win32/win32_menu.h"
#include "backends/win32/win32_outlines.h"

namespace brizel::backends::win32 {

using backends::common::PhysicalToTwips;
using backends::common::PlaceToPhysical;
using backends::common::SizeToPhysical;

const wchar_t Win32Window::kClassName[] = L"BrizelWindow";

// Has to run before the first window is made, with the handle of the program's own module, because
// the constructor looks the class up by name under GetModuleHandleW(nullptr). The class names no
// background brush, so the system fills nothing in before a paint.
void Win32Window::RegisterClass(HINSTANCE instance, HICON icon) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &Win32Window::ClassProc;
  window_class.hInstance = instance;
  window_class.hIcon = icon;
  window_class.hIconSm = icon;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);
}

Win32Window::Win32Window(const platform::WindowSpec& spec, PictureBitmaps& pictures,
                         const OutlineRegions& regions)
    : pictures_(pictures),
      regions_(regions),
      k_(pictures.scale()),
      kept_left_(spec.left, k_),
      kept_top_(spec.top, k_),
      listener_(spec.listener),
      has_picture_(spec.has_picture),
      picture_(spec.picture) {
  const std::wstring title = Widen(spec.title);
  // The handle returned is not stored here: `this` travels as the last argument to the window
  // procedure while the window is being created, and PixelRect just below already relies on hwnd_.
  // WS_POPUP gives no frame, so window size and client size are the same. Without WS_VISIBLE the
  // window stays hidden until Show or SetTopMost.
  CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, title.c_str(), WS_POPUP | WS_CLIPCHILDREN,
                  PlaceToPhysical(spec.left, k_), PlaceToPhysical(spec.top, k_),
                  SizeToPhysical(spec.width, k_), SizeToPhysical(spec.height, k_), nullptr, nullptr,
                  GetModuleHandleW(nullptr), this);
  const RECT placed = PixelRect();
  given_ = {placed.left, placed.top};
  all_.push_back(this);
}

// The order matters: DestroyWindow sends its last messages before it returns, so the listener and
// the user data are cleared first and those messages find no half-destroyed object.
Win32Window::~Win32Window() {
  all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
  listener_ = nullptr;
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  // A bitmap cannot be deleted while a device context holds it, so the old one is selected back
  // first.
  if (buffer_dc_) {
    SelectObject(buffer_dc_, buffer_old_);
    DeleteObject(buffer_bitmap_);
    DeleteDC(buffer_dc_);
  }
}

RECT Win32Window::PixelRect() const {
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  return rect;
}

float Win32Window::Left() const { return kept_left_.At(PixelRect().left, k_); }
float Win32Window::Top() const { return kept_top_.At(PixelRect().top, k_); }
// Worked out from the window's real pixel size at each call, so it also follows a size that the
// system or the user gave.
float Win32Window::Width() const {
  const RECT rect = PixelRect();
  return PhysicalToTwips(rect.right - rect.left, k_);
}
float Win32Window::Height() const {
  const RECT rect = PixelRect();
  return PhysicalToTwips(rect.bottom - rect.top, k_);
}

// kept_left_ and kept_top_ take the twips asked for and give the pixels to move to; Left and Top
// later ask them again with the window's real pixel place.
void Win32Window::Move(float left, float top) {
  PlaceAt(kept_left_.Set(left, k_), kept_top_.Set(top, k_), 0, 0,
          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetSize(int width, int height) {
  PlaceAt(0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The height is handed on in pixels as it stands, so changing the width cannot shift it through a
// conversion to twips and back.
void Win32Window::SetWidth(float width) {
  const RECT rect = PixelRect();
  SetSize(SizeToPhysical(width, k_), rect.bottom - rect.top);
}

void Win32Window::SetHeight(float height) {
  const RECT rect = PixelRect();
  SetSize(rect.right - rect.left, SizeToPhysical(height, k_));
}

// First half of a change of scale, with ApplyScale as the second. The size must be turned into
// twips while k_ is still the old scale; once k_ has changed, Width and Height would read the old
// pixels at the new scale until ApplyScale has resized the window.
void Win32Window::TakeScale(int k) {
  const RECT rect = PixelRect();
  width_twips_ = PhysicalToTwips(rect.right - rect.left, k_);
  height_twips_ = PhysicalToTwips(rect.bottom - rect.top, k_);
  k_ = k;
}

bool Win32Window::SetTopMost() {
  return SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW) !=
         FALSE;
}

// Takes the region over whatever the result: on success the system owns it, on refusal it is
// deleted here, so the caller must not use or delete the handle afterwards. The rectangles behind
// it are only pointed to, for ApplyScale to build the outline again, and must outlive their use
// there.
bool Win32Window::SetOutline(platform::OutlineHandle outline, bool redraw) {
  HRGN native = reinterpret_cast<HRGN>(outline);
  // A failed CreateOutline handed on is refused: no region would take the
  // window's outline away and show it whole.
  if (!native) return false;
  if (SetWindowRgn(hwnd_, native, redraw ? TRUE : FALSE) != 0) {
    int count = 0;
    if (const std::int32_t* rects = regions_.BlockOf(native, &count)) {
      outline_rects_ = rects;
      outline_count_ = count;
    }
    return true;
  }
  // Refused: the region is still ours.
  DeleteObject(native);
  return false;
}

int Win32Window::PopupMenu(const platform::MenuNode& root) { return ShowPopupMenu(root, hwnd_); }

// Starts the system's own move loop as if the press had been on a title bar, which this window
// lacks. The capture is released first so that the loop can take the mouse. The call returns only
// once the drag is over.
void Win32Window::BeginDrag() {
  ReleaseCapture();
  SendMessageW(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

// Second half of a change of scale: resizes from the twips that TakeScale stored, so it must come
// after it. A null `place` keeps the top left corner at its present pixels.
void Win32Window::ApplyScale(OutlineRegions& regions, const POINT* place) {
  const RECT rect = PixelRect();
  const POINT at = place ? *place : POINT{rect.left, rect.top};
  PlaceAt(at.x, at.y, SizeToPhysical(width_twips_, k_), SizeToPhysical(height_twips_, k_),
          SWP_NOZORDER | SWP_NOACTIVATE);
  // A window region is in pixels and does not grow with the window, so it is built anew from the
  // kept rectangles. If none can be made, the window keeps the region it has.
  if (outline_rects_) {
    HRGN region = regions.Create(outline_rects_, outline_count_);
    if (region && SetWindowRgn(hwnd_, region, TRUE) == 0) DeleteObject(region);
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
  // The same pixels are another place in twips: the base seats the head again.
  const RECT now = PixelRect();
  // Sent by hand because SetWindowPos reports no move when the corner stays at the same pixels.
  SendMessageW(hwnd_, WM_MOVE, 0, MAKELPARAM(now.left, now.top));
}

// SetWindowPos sends its messages before it returns, and own_move_ marks them as caused by this
// class. The earlier value is put back rather than false, so a PlaceAt called from within another
// leaves the mark set for the rest of the outer one.
void Win32Window::PlaceAt(int x, int y, int width, int height, UINT flags) {
  const bool outer = own_move_;
  own_move_ = true;
  SetWindowPos(hwnd_, nullptr, x, y, width, height, flags);
  own_move_ = outer;
}

void Win32Window::Show() { ShowWindow(hwnd_, SW_SHOW); }
void Win32Window::Hide() { ShowWindow(hwnd_, SW_HIDE); }
bool Win32Window::Visible() const { return IsWindowVisible(hwnd_) != FALSE; }

void Win32Window::SetPicture(platform::PictureId picture) {
  has_picture_ = true;
  picture_ = picture;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// Coordinates and sizes are in unscaled picture pixels: at k_ 2, a 10 by 5 piece for (3, 4) is
// copied as 20 by 10 to (6, 8). While paint_target_ is set the copy goes there, otherwise straight
// to the window.
void Win32Window::PaintPicture(platform::PictureId source, int src_x, int src_y, int width, int height,
                               int dst_x, int dst_y) {
  const int k = k_;
  if (paint_target_) {
    pictures_.Copy(paint_target_, source, src_x * k, src_y * k, width * k, height * k, dst_x * k,
                   dst_y * k);
    return;
  }
  HDC dc = GetDC(hwnd_);  // clipped to the window's region by the system
  pictures_.Copy(dc, source, src_x * k, src_y * k, width * k, height * k, dst_x * k, dst_y * k);
  ReleaseDC(hwnd_, dc);
}

// Only the place is multiplied by k_; the bitmap's width and height are used as pixels already at
// scale. At k_ 2, a control at (10, 20) with a 32 by 32 bitmap covers 20, 40 to 52, 72.
RECT Win32Window::ControlRect(int index) const {
  const backends::common::PictureControl& control = parts_.Control(index);
  const PictureBitmap& picture = pictures_.Get(control.picture);
  const int left = control.at.x * k_, top = control.at.y * k_;
  return RECT{left, top, left + picture.width, top + picture.height};
}

// Here the size is scaled too, as no bitmap supplies it: at k_ 2, left 5 and diameter 8 give the
// edges 10 and 26.
RECT Win32Window::CircleRect(int index) const {
  const backends::common::Circle& circle = parts_.CircleAt(index);
  const int k = k_;
  return RECT{circle.left * k, circle.top * k, (circle.left + circle.diameter) * k,
              (circle.top + circle.diameter) * k};
}

RECT Win32Window::ImageRect(int index) const {
  const backends::common::ImagePart& image = parts_.ImageAt(index);
  const PictureBitmap& picture = pictures_.Get(image.picture);
  const int left = image.at.x * k_, top = image.at.y * k_;
  return RECT{left, top, left + picture.width, top + picture.height};
}

int Win32Window::AddPictureControl(platform::PictureId picture, float left, float top) {
  const int index = parts_.AddControl(picture, left, top);
  const RECT rect = ControlRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
  return index;
}

float Win32Window::ControlLeft(int index) const { return parts_.ControlLeft(index); }
float Win32Window::ControlTop(int index) const { return parts_.ControlTop(index); }

// The old rectangle has to be taken before the move, since parts_ then knows only the new place.
// Both are repainted, or the picture would stay visible where it was.
void Win32Window::MoveControl(int index, float left, float top) {
  if (!parts_.HasControl(index)) return;
  const RECT before = ControlRect(index);
  parts_.MoveControl(index, left, top);
  const RECT after = ControlRect(index);
  InvalidateRect(hwnd_, &before, FALSE);
  InvalidateRect(hwnd_, &after, FALSE);
}

int Win32Window::AddCircle(float left, float top, float width, float height, platform::Rgb fill) {
  const int index = parts_.AddCircle(left, top, width, height, fill);
  const RECT rect = CircleRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
  return index;
}

// When parts_ returns false, nothing is repainted and the index is not used to look up a
// rectangle.
void Win32Window::SetCircleFill(int index, platform::Rgb fill) {
  if (!parts_.SetCircleFill(index, fill)) return;
  const RECT rect = CircleRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
}

platform::Rgb Win32Window::CircleFill(int index) const { return parts_.CircleFill(index); }

int Win32Window::AddImage(platform::PictureId picture, float left, float top) {
  return parts_.AddImage(picture, left, top);
}

// Repaints just the image's own rectangle, for hiding as well as showing, so that what lies
// beneath it comes back.
void Win32Window::SetImageVisible(int index, bool visible) {
  if (!parts_.SetImageVisible(index, visible)) return;
  const RECT rect = ImageRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
}

bool Win32Window::ImageVisible(int index) const { return parts_.ImageVisible(index); }

}  // namespace brizel::backends::win32
