/*
 * Each on-screen window is one object tied to one HWND: ClassProc stores the object in the
 * window's user data at creation and later sends its messages to Handle, which paints, tracks the
 * mouse or asks the owner. Places are kept in twips or logical pixels and multiplied by k_ when
 * drawn or hit-tested, so a new scale needs no change to the stored items. Changes to items just
 * invalidate their rectangle; the drawing itself waits for WM_PAINT. RegisterClass has to run
 * before the first object is made, and TakeScale before ApplyScale.
 */
#include "platform/win32/win32_window.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/circle_rows.h"
#include "platform/screen_scale.h"
#include "platform/twips.h"
#include "platform/win32/utf16.h"
#include "platform/win32/win32_menu.h"
#include "platform/win32/win32_pictures.h"
#include "platform/win32/win32_regions.h"

namespace brizel::platform::win32 {
namespace {

// Rgb holds red in the high byte and COLORREF in the low one, so the bytes swap ends: 0xFF8000
// becomes 0x000080FF.
COLORREF ToColorRef(Rgb rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Shift is 1, Ctrl 2, Alt 4, added together. Mouse messages carry no flag for Alt, so its state is
// asked for separately; a negative answer means the key is down.
int ShiftState(WPARAM wparam) {
  int shift = 0;
  if (wparam & MK_SHIFT) shift |= 1;
  if (wparam & MK_CONTROL) shift |= 2;
  if (GetKeyState(VK_MENU) < 0) shift |= 4;
  return shift;
}

// The set of buttons held as a sum of their values: left and middle together give 1 | 4 = 5.
int HeldButtons(WPARAM wparam) {
  int buttons = 0;
  if (wparam & MK_LBUTTON) buttons |= kLeftButton;
  if (wparam & MK_RBUTTON) buttons |= kRightButton;
  if (wparam & MK_MBUTTON) buttons |= kMiddleButton;
  return buttons;
}

// Right and bottom are exclusive, as in GDI, so two rectangles that touch never both claim the
// pixel on their border.
bool Inside(const RECT& rect, int x, int y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

#ifndef WM_DPICHANGED
// SDK headers set for an older Windows target leave this message out.
#define WM_DPICHANGED 0x02E0
#endif

// The hidden window's own message: the monitors changed.
constexpr UINT kMonitorsChanged = WM_APP + 1;

}  // namespace

const wchar_t Win32Window::kClassName[] = L"BrizelWindow";

// The class gets no background brush, since WM_PAINT covers the whole client area.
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

// The result of CreateWindowExW isn't used: ClassProc fills hwnd_ from the `this` passed as the
// last argument, while the call is still running. Messages reach Handle before the constructor
// ends, so the members it reads are set up first. Without WS_VISIBLE the window starts hidden.
Win32Window::Win32Window(const WindowSpec& spec, PictureBitmaps& pictures)
    : pictures_(pictures),
      k_(pictures.scale()),
      listener_(spec.listener),
      has_picture_(spec.has_picture),
      picture_(spec.picture) {
  const std::wstring title = Widen(spec.title);
  CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, title.c_str(), WS_POPUP | WS_CLIPCHILDREN,
                  PlaceToPhysical(spec.left, k_), PlaceToPhysical(spec.top, k_),
                  SizeToPhysical(spec.width, k_), SizeToPhysical(spec.height, k_), nullptr, nullptr,
                  GetModuleHandleW(nullptr), this);
  all_.push_back(this);
}

// The order keeps handlers from running on a half-destroyed object: the procedures go first, while
// hwnd_ is still valid, then the listener and the user data are cleared, and only then is the
// window destroyed. Messages sent by DestroyWindow find no object and get the default handling.
Win32Window::~Win32Window() {
  all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
  if (previous_proc_) Unsubclass(reinterpret_cast<LONG_PTR>(previous_proc_));
  listener_ = nullptr;
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (buffer_dc_) {
    // GDI doesn't delete a bitmap that is selected into a DC, so the DC's first bitmap goes back
    // in before ours is deleted.
    SelectObject(buffer_dc_, buffer_old_);
    DeleteObject(buffer_bitmap_);
    DeleteDC(buffer_dc_);
  }
}

// The whole window in physical screen pixels, asked of the system each time, so the getters are
// right after a drag as well.
RECT Win32Window::PixelRect() const {
  RECT rect{};
  GetWindowRect(hwnd_, &rect);
  return rect;
}

float Win32Window::Left() const { return PhysicalToTwips(PixelRect().left, k_); }
float Win32Window::Top() const { return PhysicalToTwips(PixelRect().top, k_); }
float Win32Window::Width() const {
  const RECT rect = PixelRect();
  return PhysicalToTwips(rect.right - rect.left, k_);
}
float Win32Window::Height() const {
  const RECT rect = PixelRect();
  return PhysicalToTwips(rect.bottom - rect.top, k_);
}

void Win32Window::Move(float left, float top) {
  SetWindowPos(hwnd_, nullptr, PlaceToPhysical(left, k_), PlaceToPhysical(top, k_), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Takes physical pixels. SetWidth and SetHeight pass the other side on as it was read, so it isn't
// rounded through twips and back.
void Win32Window::SetSize(int width, int height) {
  SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetWidth(float width) {
  const RECT rect = PixelRect();
  SetSize(SizeToPhysical(width, k_), rect.bottom - rect.top);
}

void Win32Window::SetHeight(float height) {
  const RECT rect = PixelRect();
  SetSize(rect.right - rect.left, SizeToPhysical(height, k_));
}

// The first half of a scale change. The size is saved in twips under the old k_ before k_ is
// replaced; read afterwards, the same pixels would give another size. A window 100 pixels wide at
// scale 1 is 1500 twips, which ApplyScale turns into 200 pixels at scale 2.
void Win32Window::TakeScale(int k) {
  const RECT rect = PixelRect();
  width_twips_ = PhysicalToTwips(rect.right - rect.left, k_);
  height_twips_ = PhysicalToTwips(rect.bottom - rect.top, k_);
  k_ = k;
}

// The second half: resizes from the twips that TakeScale saved, at the new k_. A null `place`
// keeps the top-left corner where it is.
void Win32Window::ApplyScale(RegionCache& regions, const POINT* place) {
  const RECT rect = PixelRect();
  const POINT at = place ? *place : POINT{rect.left, rect.top};
  SetWindowPos(hwnd_, nullptr, at.x, at.y, SizeToPhysical(width_twips_, k_),
               SizeToPhysical(height_twips_, k_), SWP_NOZORDER | SWP_NOACTIVATE);
  if (outline_rects_) {
    // The window needs a region cut for the new scale. Once SetWindowRgn succeeds the system owns
    // the region; it is deleted here only when the call fails.
    HRGN region = regions.Create(outline_rects_, outline_count_);
    if (region && SetWindowRgn(hwnd_, region, TRUE) == 0) DeleteObject(region);
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
  // The same pixels are another place in twips: the base seats the head again.
  const RECT now = PixelRect();
  // SetWindowPos sends no WM_MOVE when the corner stays put, so one is sent by hand. It passes
  // through SubclassProc and so reaches the procedures in procs_.
  SendMessageW(hwnd_, WM_MOVE, 0, MAKELPARAM(now.left, now.top));
}

void Win32Window::Show() { ShowWindow(hwnd_, SW_SHOW); }
void Win32Window::Hide() { ShowWindow(hwnd_, SW_HIDE); }
bool Win32Window::Visible() const { return IsWindowVisible(hwnd_) != FALSE; }

void Win32Window::SetPicture(PictureId picture) {
  has_picture_ = true;
  picture_ = picture;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// All numbers are logical pixels and are multiplied by k_. While the listener's Paint runs, the
// copy goes into the back buffer and appears with the rest; at other times it goes straight to the
// window and lasts until the next repaint of that area.
void Win32Window::PaintPicture(PictureId source, int src_x, int src_y, int width, int height,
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

// The place is rounded to a logical pixel first and scaled after, so logical pixel 3 at k_ 2
// starts at physical pixel 6. The picture's size is added unscaled because the bitmap is already
// in physical pixels.
RECT Win32Window::ControlRect(int index) const {
  const Control& control = controls_[static_cast<std::size_t>(index)];
  const PictureBitmap& picture = pictures_.Get(control.picture);
  const int left = ControlTwipsToPixels(control.left) * k_;
  const int top = ControlTwipsToPixels(control.top) * k_;
  return RECT{left, top, left + picture.width, top + picture.height};
}

// The circle is fitted at 1x and its edges are then multiplied, so DrawContents can divide by k_
// and get the exact diameter back.
RECT Win32Window::CircleRect(int index) const {
  const Circle& circle = circles_[static_cast<std::size_t>(index)];
  const CirclePixels pixels = CircleInBox(circle.left, circle.top, circle.width, circle.height);
  const int k = k_;
  return RECT{pixels.left * k, pixels.top * k, (pixels.left + pixels.diameter) * k,
              (pixels.top + pixels.diameter) * k};
}

RECT Win32Window::ImageRect(int index) const {
  const Image& image = images_[static_cast<std::size_t>(index)];
  const PictureBitmap& picture = pictures_.Get(image.picture);
  const int left = TwipsToPixels(image.left) * k_;
  const int top = TwipsToPixels(image.top) * k_;
  return RECT{left, top, left + picture.width, top + picture.height};
}

// The index is the position in controls_. Nothing is taken out of that vector, so an index stays
// good for the life of the window.
int Win32Window::AddPictureControl(PictureId picture, float left, float top) {
  controls_.push_back({picture, left, top});
  const int index = static_cast<int>(controls_.size()) - 1;
  const RECT rect = ControlRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
  return index;
}

float Win32Window::ControlLeft(int index) const {
  return controls_.at(static_cast<std::size_t>(index)).left;
}
float Win32Window::ControlTop(int index) const {
  return controls_.at(static_cast<std::size_t>(index)).top;
}

// The old rectangle has to be read before the place changes: both areas are redrawn, or the
// picture would remain visible at its old place.
void Win32Window::MoveControl(int index, float left, float top) {
  if (index < 0 || index >= static_cast<int>(controls_.size())) return;
  const RECT before = ControlRect(index);
  controls_[static_cast<std::size_t>(index)].left = left;
  controls_[static_cast<std::size_t>(index)].top = top;
  const RECT after = ControlRect(index);
  InvalidateRect(hwnd_, &before, FALSE);
  InvalidateRect(hwnd_, &after, FALSE);
}

int Win32Window::AddCircle(float left, float top, float width, float height, Rgb fill) {
  circles_.push_back({left, top, width, height, fill});
  const int index = static_cast<int>(circles_.size()) - 1;
  const RECT rect = CircleRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
  return index;
}

void Win32Window::SetCircleFill(int index, Rgb fill) {
  if (index < 0 || index >= static_cast<int>(circles_.size())) return;
  circles_[static_cast<std::size_t>(index)].fill = fill;
  const RECT rect = CircleRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
}

Rgb Win32Window::CircleFill(int index) const {
  return circles_.at(static_cast<std::size_t>(index)).fill;
}

// A new image is hidden, so there is nothing to redraw until SetImageVisible turns it on.
int Win32Window::AddImage(PictureId picture, float left, float top) {
  images_.push_back({picture, left, top, false});
  return static_cast<int>(images_.size()) - 1;
}

void Win32Window::SetImageVisible(int index, bool visible) {
  if (index < 0 || index >= static_cast<int>(images_.size())) return;
  Image& image = images_[static_cast<std::size_t>(index)];
  if (image.visible == visible) return;
  image.visible = visible;
  const RECT rect = ImageRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
}

bool Win32Window::ImageVisible(int index) const {
  return images_.at(static_cast<std::size_t>(index)).visible;
}

// The return value is what Unsubclass needs to undo this call. With W the window's own procedure,
// adding A returns W and adding B returns A; Unsubclass(A) then drops B, and Unsubclass(W) drops A
// and puts W back. SubclassProc is installed once, by the first call.
LONG_PTR Win32Window::Subclass(WindowProc* proc) {
  if (!procs_.empty()) {
    const LONG_PTR previous = reinterpret_cast<LONG_PTR>(procs_.back());
    procs_.push_back(proc);
    return previous;
  }
  const LONG_PTR previous = SetWindowLongPtrW(
      hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Window::SubclassProc));
  previous_proc_ = reinterpret_cast<WNDPROC>(previous);
  procs_.push_back(proc);
  return previous;
}

// Drops procedures from the newest down until `previous` is on top, so those added after it go
// too.
void Win32Window::Unsubclass(LONG_PTR previous) {
  if (procs_.empty()) return;  // given back already
  // The window's own procedure matches none of ours: then all of them go.
  const auto* target = reinterpret_cast<const WindowProc*>(previous);
  while (!procs_.empty() && procs_.back() != target) procs_.pop_back();
  if (procs_.empty()) {
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_proc_));
    previous_proc_ = nullptr;
  }
}

void Win32Window::DrawContents(HDC dc) {
  // The size of the buffer, which can be larger than the client area after the window has shrunk.
  const RECT client{0, 0, buffer_width_, buffer_height_};
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (has_picture_) {
    const PictureBitmap& picture = pictures_.Get(picture_);
    pictures_.Copy(dc, picture_, 0, 0, picture.width, picture.height, 0, 0);
  }
  for (std::size_t i = 0; i < images_.size(); ++i) {
    if (!images_[i].visible) continue;
    const RECT rect = ImageRect(static_cast<int>(i));
    pictures_.Draw(dc, images_[i].picture, rect.left, rect.top);
  }
  if (!circles_.empty()) {
    // A stock brush that takes its colour from the DC: no brush is made for each circle, and none
    // has to be deleted.
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    for (std::size_t i = 0; i < circles_.size(); ++i) {
      const RECT box = CircleRect(static_cast<int>(i));
      SetDCBrushColor(dc, ToColorRef(circles_[i].fill));
      // The circle's pixels at 1x, each a k x k square: the same pixels as
      // on every backend.
      int y = box.top;
      for (const CircleRow& row : CircleRows((box.right - box.left) / k_)) {
        // With k_ 2, a row from 3 to 7 fills from 6 to 14 pixels right of the box's edge, two
        // pixels high. FillRect leaves out the right and bottom edges, so rows meet without
        // overlap.
        const RECT span{box.left + row.left * k_, y, box.left + row.right * k_, y + k_};
        if (row.right > row.left) FillRect(dc, &span, brush);
        y += k_;
      }
    }
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const RECT rect = ControlRect(static_cast<int>(i));
    pictures_.Draw(dc, controls_[i].picture, rect.left, rect.top);
  }
}

// The whole window is composed off screen and copied in one step; BeginPaint's DC clips the copy
// to the invalid area. The object has to outlive the listener's Paint, as its members are used
// afterwards.
void Win32Window::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT client{};
  GetClientRect(hwnd_, &client);
  // An empty client area still gets a buffer of one pixel, as CreateCompatibleBitmap gives a
  // monochrome bitmap for a zero size.
  const int width = std::max<int>(client.right, 1);
  const int height = std::max<int>(client.bottom, 1);
  if (!buffer_dc_ || width > buffer_width_ || height > buffer_height_) {
    if (buffer_dc_) {
      SelectObject(buffer_dc_, buffer_old_);
      DeleteObject(buffer_bitmap_);
      DeleteDC(buffer_dc_);
    }
    buffer_dc_ = CreateCompatibleDC(dc);
    // Made from the window's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with that would lose the colours.
    buffer_bitmap_ = CreateCompatibleBitmap(dc, width, height);
    buffer_old_ = SelectObject(buffer_dc_, buffer_bitmap_);
    buffer_width_ = width;
    buffer_height_ = height;
  }
  DrawContents(buffer_dc_);
  if (listener_) {
    paint_target_ = buffer_dc_;
    listener_->Paint();
    paint_target_ = nullptr;
  }
  BitBlt(dc, 0, 0, width, height, buffer_dc_, 0, 0, SRCCOPY);
  EndPaint(hwnd_, &paint);
}

// Searches from the last control to the first because the last is drawn on top. The whole
// rectangle counts, transparent pixels included. Returns -1 for the window itself.
int Win32Window::ControlAt(int x, int y) const {
  for (int i = static_cast<int>(controls_.size()) - 1; i >= 0; --i) {
    if (Inside(ControlRect(i), x, y)) return i;
  }
  return -1;
}

// The first press picks the target and later buttons join it. Left down on control 0 and then
// right down elsewhere makes buttons_down_ 3, both for control 0; the capture is held until the
// second release brings it to 0. The state is updated before the listener is called, and no member
// is used after that call.
void Win32Window::OnButton(int button, bool down, WPARAM wparam, LPARAM lparam) {
  const int x = GET_X_LPARAM(lparam);
  const int y = GET_Y_LPARAM(lparam);
  const int shift = ShiftState(wparam);
  int target;
  if (down) {
    // Like a toolkit's window, the one that got the press gets the release.
    if (buttons_down_ == 0) {
      press_target_ = ControlAt(x, y);
      SetCapture(hwnd_);
    }
    buttons_down_ |= button;
    target = press_target_;
  } else {
    buttons_down_ &= ~button;
    target = press_target_;
    if (buttons_down_ == 0 && GetCapture() == hwnd_) ReleaseCapture();
  }
  if (!listener_) return;
  if (target >= 0 && target < static_cast<int>(controls_.size())) {
    const RECT rect = ControlRect(target);
    // The fan's own code sees logical pixels.
    const float cx = static_cast<float>(x - rect.left) / static_cast<float>(k_);
    const float cy = static_cast<float>(y - rect.top) / static_cast<float>(k_);
    if (down) listener_->ControlMouseDown(target, button, shift, cx, cy);
    else listener_->ControlMouseUp(target, button, shift, cx, cy);
  } else {
    const float lx = static_cast<float>(x) / static_cast<float>(k_);
    const float ly = static_cast<float>(y) / static_cast<float>(k_);
    if (down) listener_->MouseDown(button, shift, lx, ly);
    else listener_->MouseUp(button, shift, lx, ly);
  }
}

LRESULT Win32Window::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the whole window is drawn on WM_PAINT
    case WM_LBUTTONDOWN: OnButton(kLeftButton, true, wparam, lparam); return 0;
    case WM_LBUTTONUP: OnButton(kLeftButton, false, wparam, lparam); return 0;
    case WM_RBUTTONDOWN: OnButton(kRightButton, true, wparam, lparam); return 0;
    case WM_RBUTTONUP: OnButton(kRightButton, false, wparam, lparam); return 0;
    case WM_MBUTTONDOWN: OnButton(kMiddleButton, true, wparam, lparam); return 0;
    case WM_MBUTTONUP: OnButton(kMiddleButton, false, wparam, lparam); return 0;
    case WM_CAPTURECHANGED:
      // A drag or a popup menu took the mouse: its release never reaches us.
      if (reinterpret_cast<HWND>(lparam) != hwnd_) buttons_down_ = 0;
      return 0;
    case WM_MOUSEMOVE: {
      if (!listener_) return 0;
      const int x = GET_X_LPARAM(lparam);
      const int y = GET_Y_LPARAM(lparam);
      // While a button is held, the control that got the press decides, not the one under the
      // pointer. A drag begun on the window is therefore reported even across a control, and moves
      // that belong to a control are dropped.
      const bool on_control = buttons_down_ ? press_target_ >= 0 : ControlAt(x, y) >= 0;
      if (!on_control) {
        listener_->MouseMove(HeldButtons(wparam), ShiftState(wparam),
                             static_cast<float>(x) / static_cast<float>(k_),
                             static_cast<float>(y) / static_cast<float>(k_));
      }
      return 0;
    }
    case WM_DPICHANGED:
      if (dpi_listener_) {
        // The low word is the new dpi and lparam points to the rectangle Windows suggests. The
        // window doesn't rescale itself; that is left to the listener.
        dpi_listener_->DpiChanged(*this, LOWORD(wparam), reinterpret_cast<const RECT*>(lparam));
      }
      return 0;
    case WM_CLOSE:
      // The owner may destroy this object in its answer, so no member is used after the call.
      if (listener_) listener_->QueryUnload();
      return 0;  // the owner decides whether the window goes
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      // The items of a popup menu this window opened.
      if (HandleMenuItemMessage(message, lparam, k_)) return TRUE;
      return DefWindowProcW(hwnd_, message, wparam, lparam);
    default:
      return DefWindowProcW(hwnd_, message, wparam, lparam);
  }
}

LRESULT CALLBACK Win32Window::ClassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The session ends: the fan never holds it up, and saves and ends as its
  // exit does once the end is certain. Windows ends the process after
  // WM_ENDSESSION in any case.
  if (message == WM_QUERYENDSESSION) return TRUE;
  if (message == WM_ENDSESSION) {
    // A zero wparam means that the end of the session was called off, and then nothing is to be
    // saved or ended.
    if (wparam && session_listener_) session_listener_->EndRequested(0);
    return 0;
  }
  if (message == WM_NCCREATE) {
    // The platform's hidden dialog owner is of this class too, without an object.
    auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    if (self) {
      self->hwnd_ = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  }
  // Null for the hidden window, and also for a window whose first messages come before WM_NCCREATE
  // or after its object has let go of it.
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) {
    // The hidden window: the change is passed on once the system has sent
    // its news to every window, so the monitors are read when all is done.
    if (message == WM_DISPLAYCHANGE) PostMessageW(window, kMonitorsChanged, 0, 0);
    if (message == kMonitorsChanged && monitor_listener_) monitor_listener_->MonitorsChanged();
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return self->Handle(message, wparam, lparam);
}

// Stands in for the window's procedure while procs_ has entries. Only moves are shown to them;
// every message then goes on to the previous procedure.
LRESULT CALLBACK Win32Window::SubclassProc(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self || !self->previous_proc_) return DefWindowProcW(window, message, wparam, lparam);
  // The owner's procedure sees the move first; the previous procedure then
  // handles the message as before, its result returned unchanged.
  const WNDPROC previous = self->previous_proc_;
  if (message == WM_MOVING || message == WM_MOVE) {
    // WM_MOVING comes before a drag step is carried out, WM_MOVE once the window is at its new
    // place.
    const WindowMessage move = message == WM_MOVING ? WindowMessage::kMoving : WindowMessage::kMove;
    // The newest first; a procedure may give itself back on the way.
    for (std::size_t i = self->procs_.size(); i-- > 0;)
      if (i < self->procs_.size() && self->procs_[i]) self->procs_[i]->Message(move);
  }
  return CallWindowProcW(previous, window, message, wparam, lparam);
}

}  // namespace brizel::platform::win32
