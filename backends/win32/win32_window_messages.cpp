// What a fan window hears from Windows: the mouse over it and its picture
// controls, moves, closes, a new dpi, the end of the session, the items of a
// menu it opened, and the hidden window's news of the monitors.
#include "backends/win32/win32_window.h"
#include "backends/win32/win32_notices.h"

#include <windowsx.h>

#include "backends/win32/win32_menu.h"
#include "backends/win32/win32_outlines.h"

namespace brizel::backends::win32 {
namespace {

int ShiftState(WPARAM wparam) {
  int shift = 0;
  if (wparam & MK_SHIFT) shift |= 1;
  if (wparam & MK_CONTROL) shift |= 2;
  if (GetKeyState(VK_MENU) < 0) shift |= 4;
  return shift;
}

int HeldButtons(WPARAM wparam) {
  int buttons = 0;
  if (wparam & MK_LBUTTON) buttons |= platform::kLeftButton;
  if (wparam & MK_RBUTTON) buttons |= platform::kRightButton;
  if (wparam & MK_MBUTTON) buttons |= platform::kMiddleButton;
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
// Posted to a window that was moved where no one asked (see OnPlaced).
constexpr UINT kPutBack = WM_APP + 2;

bool RunningOnWine() {
  static const bool wine = [] {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return wine;
}

}  // namespace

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

void Win32Window::OnPlaced(int x, int y) {
  // The fan's own moves, the system's move loop (a drag), and moves that
  // another thread or program asks for are where the window now stands.
  // Under Wine, one made in this thread by no one of these is the system's
  // belief from a window manager's frame, not the window's place on the
  // screen: it goes back to the place last given, once events are handled.
  if (own_move_ || in_move_loop_ || InSendMessage() || !RunningOnWine()) {
    given_ = {x, y};
  } else if (x != given_.x || y != given_.y) {
    PostMessageW(hwnd_, kPutBack, 0, 0);
  }
}

LRESULT Win32Window::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the whole window is drawn on WM_PAINT
    case WM_LBUTTONDOWN: OnButton(platform::kLeftButton, true, wparam, lparam); return 0;
    case WM_LBUTTONUP: OnButton(platform::kLeftButton, false, wparam, lparam); return 0;
    case WM_RBUTTONDOWN: OnButton(platform::kRightButton, true, wparam, lparam); return 0;
    case WM_RBUTTONUP: OnButton(platform::kRightButton, false, wparam, lparam); return 0;
    case WM_MBUTTONDOWN: OnButton(platform::kMiddleButton, true, wparam, lparam); return 0;
    case WM_MBUTTONUP: OnButton(platform::kMiddleButton, false, wparam, lparam); return 0;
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
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lparam);
      if (!(pos->flags & SWP_NOMOVE)) OnPlaced(pos->x, pos->y);
      return DefWindowProcW(hwnd_, message, wparam, lparam);
    }
    case WM_ENTERSIZEMOVE:
      in_move_loop_ = true;
      return DefWindowProcW(hwnd_, message, wparam, lparam);
    case WM_EXITSIZEMOVE:
      in_move_loop_ = false;
      return DefWindowProcW(hwnd_, message, wparam, lparam);
    case kPutBack: {
      const RECT rect = PixelRect();
      if (rect.left != given_.x || rect.top != given_.y) {
        PlaceAt(given_.x, given_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_MOVING:
    case WM_MOVE:
      // Those who follow the window hear of the move first; the system then
      // handles it as for any window.
      followers_.Tell(message == WM_MOVING ? platform::MoveNotice::kMoving : platform::MoveNotice::kMoved);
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
    // A second start on this program's settings file.
    if (message == ComeForwardMessage()) BringWindowsForward();
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return self->Handle(message, wparam, lparam);
}

}  // namespace brizel::backends::win32
