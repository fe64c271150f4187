#include "backends/win32/win32_window.h"

#include <windowsx.h>

#include <algorithm>

#include "backends/common/circle_rows.h"
#include "platform/screen_scale.h"
#include "platform/twips.h"
#include "backends/win32/utf16.h"
#include "backends/win32/win32_menu.h"
#include "backends/win32/win32_pictures.h"
#include "backends/win32/win32_outlines.h"

namespace brizel::platform::win32 {
namespace {

COLORREF ToColorRef(Rgb rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

int ShiftState(WPARAM wparam) {
  int shift = 0;
  if (wparam & MK_SHIFT) shift |= 1;
  if (wparam & MK_CONTROL) shift |= 2;
  if (GetKeyState(VK_MENU) < 0) shift |= 4;
  return shift;
}

int HeldButtons(WPARAM wparam) {
  int buttons = 0;
  if (wparam & MK_LBUTTON) buttons |= kLeftButton;
  if (wparam & MK_RBUTTON) buttons |= kRightButton;
  if (wparam & MK_MBUTTON) buttons |= kMiddleButton;
  return buttons;
}

bool Inside(const RECT& rect, int x, int y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The hidden window's own message: the monitors changed.
constexpr UINT kMonitorsChanged = WM_APP + 1;

}  // namespace

const wchar_t Win32Window::kClassName[] = L"BrizelWindow";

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

Win32Window::Win32Window(const WindowSpec& spec, PictureBitmaps& pictures)
    : pictures_(pictures),
      k_(pictures.scale()),
      kept_left_(spec.left, k_),
      kept_top_(spec.top, k_),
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

Win32Window::~Win32Window() {
  all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
  listener_ = nullptr;
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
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
float Win32Window::Width() const {
  const RECT rect = PixelRect();
  return PhysicalToTwips(rect.right - rect.left, k_);
}
float Win32Window::Height() const {
  const RECT rect = PixelRect();
  return PhysicalToTwips(rect.bottom - rect.top, k_);
}

void Win32Window::Move(float left, float top) {
  SetWindowPos(hwnd_, nullptr, kept_left_.Set(left, k_), kept_top_.Set(top, k_), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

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

void Win32Window::TakeScale(int k) {
  const RECT rect = PixelRect();
  width_twips_ = PhysicalToTwips(rect.right - rect.left, k_);
  height_twips_ = PhysicalToTwips(rect.bottom - rect.top, k_);
  k_ = k;
}

void Win32Window::ApplyScale(OutlineRegions& regions, const POINT* place) {
  const RECT rect = PixelRect();
  const POINT at = place ? *place : POINT{rect.left, rect.top};
  SetWindowPos(hwnd_, nullptr, at.x, at.y, SizeToPhysical(width_twips_, k_),
               SizeToPhysical(height_twips_, k_), SWP_NOZORDER | SWP_NOACTIVATE);
  if (outline_rects_) {
    HRGN region = regions.Create(outline_rects_, outline_count_);
    if (region && SetWindowRgn(hwnd_, region, TRUE) == 0) DeleteObject(region);
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
  // The same pixels are another place in twips: the base seats the head again.
  const RECT now = PixelRect();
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

RECT Win32Window::ControlRect(int index) const {
  const backend::PictureControl& control = parts_.Control(index);
  const PictureBitmap& picture = pictures_.Get(control.picture);
  const int left = control.at.x * k_, top = control.at.y * k_;
  return RECT{left, top, left + picture.width, top + picture.height};
}

RECT Win32Window::CircleRect(int index) const {
  const backend::Circle& circle = parts_.CircleAt(index);
  const int k = k_;
  return RECT{circle.left * k, circle.top * k, (circle.left + circle.diameter) * k,
              (circle.top + circle.diameter) * k};
}

RECT Win32Window::ImageRect(int index) const {
  const backend::Image& image = parts_.ImageAt(index);
  const PictureBitmap& picture = pictures_.Get(image.picture);
  const int left = image.at.x * k_, top = image.at.y * k_;
  return RECT{left, top, left + picture.width, top + picture.height};
}

int Win32Window::AddPictureControl(PictureId picture, float left, float top) {
  const int index = parts_.AddControl(picture, left, top);
  const RECT rect = ControlRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
  return index;
}

float Win32Window::ControlLeft(int index) const { return parts_.ControlLeft(index); }
float Win32Window::ControlTop(int index) const { return parts_.ControlTop(index); }

void Win32Window::MoveControl(int index, float left, float top) {
  if (!parts_.HasControl(index)) return;
  const RECT before = ControlRect(index);
  parts_.MoveControl(index, left, top);
  const RECT after = ControlRect(index);
  InvalidateRect(hwnd_, &before, FALSE);
  InvalidateRect(hwnd_, &after, FALSE);
}

int Win32Window::AddCircle(float left, float top, float width, float height, Rgb fill) {
  const int index = parts_.AddCircle(left, top, width, height, fill);
  const RECT rect = CircleRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
  return index;
}

void Win32Window::SetCircleFill(int index, Rgb fill) {
  if (!parts_.SetCircleFill(index, fill)) return;
  const RECT rect = CircleRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
}

Rgb Win32Window::CircleFill(int index) const { return parts_.CircleFill(index); }

int Win32Window::AddImage(PictureId picture, float left, float top) {
  return parts_.AddImage(picture, left, top);
}

void Win32Window::SetImageVisible(int index, bool visible) {
  if (!parts_.SetImageVisible(index, visible)) return;
  const RECT rect = ImageRect(index);
  InvalidateRect(hwnd_, &rect, FALSE);
}

bool Win32Window::ImageVisible(int index) const { return parts_.ImageVisible(index); }

namespace {

// Images, circles and picture controls, into the back buffer.
class GdiPartPainter final : public backend::PartPainter {
 public:
  GdiPartPainter(HDC dc, PictureBitmaps& pictures, int k) : dc_(dc), pictures_(pictures), k_(k) {}
  void DrawImage(const backend::Image& image) override {
    pictures_.Draw(dc_, image.picture, image.at.x * k_, image.at.y * k_);
  }
  void DrawCircle(const backend::Circle& circle) override {
    SetDCBrushColor(dc_, ToColorRef(circle.fill));
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    // The circle's pixels at 1x, each a k x k square: the same pixels as on
    // every backend.
    const int k = k_;
    int y = circle.top * k;
    for (const backend::CircleRow& row : backend::CircleRows(circle.diameter)) {
      const RECT span{(circle.left + row.left) * k, y, (circle.left + row.right) * k, y + k};
      if (row.right > row.left) FillRect(dc_, &span, brush);
      y += k;
    }
  }
  void DrawControl(const backend::PictureControl& control) override {
    pictures_.Draw(dc_, control.picture, control.at.x * k_, control.at.y * k_);
  }

 private:
  HDC dc_;
  PictureBitmaps& pictures_;
  int k_;
};

}  // namespace

void Win32Window::DrawContents(HDC dc) {
  const RECT client{0, 0, buffer_width_, buffer_height_};
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (has_picture_) {
    const PictureBitmap& picture = pictures_.Get(picture_);
    pictures_.Copy(dc, picture_, 0, 0, picture.width, picture.height, 0, 0);
  }
  GdiPartPainter painter(dc, pictures_, k_);
  backend::PaintParts(parts_, painter);
}

void Win32Window::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int width = std::max<int>(client.right, 1);
  const int height = std::max<int>(client.bottom, 1);
  if (!buffer_dc_ || width > buffer_width_ || height > buffer_height_) {
    if (buffer_dc_) {
      SelectObject(buffer_dc_, buffer_old_);
      DeleteObject(buffer_bitmap_);
      DeleteDC(buffer_dc_);
    }
    buffer_dc_ = CreateCompatibleDC(dc);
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

int Win32Window::ControlAt(int x, int y) const {
  for (int i = parts_.ControlCount() - 1; i >= 0; --i) {
    if (Inside(ControlRect(i), x, y)) return i;
  }
  return -1;
}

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
  if (parts_.HasControl(target)) {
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
      const bool on_control = buttons_down_ ? press_target_ >= 0 : ControlAt(x, y) >= 0;
      if (!on_control) {
        listener_->MouseMove(HeldButtons(wparam), ShiftState(wparam),
                             static_cast<float>(x) / static_cast<float>(k_),
                             static_cast<float>(y) / static_cast<float>(k_));
      }
      return 0;
    }
    case WM_MOVING:
    case WM_MOVE:
      // Those who follow the window hear of the move first; the system then
      // handles it as for any window.
      followers_.Tell(message == WM_MOVING ? MoveNotice::kMoving : MoveNotice::kMoved);
      return DefWindowProcW(hwnd_, message, wparam, lparam);
    case WM_DPICHANGED:
      if (dpi_listener_) {
        dpi_listener_->DpiChanged(*this, LOWORD(wparam), reinterpret_cast<const RECT*>(lparam));
      }
      return 0;
    case WM_CLOSE:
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

}  // namespace brizel::platform::win32
