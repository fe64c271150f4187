/*
 * Runs one modal dialog from its spec. ShowDialog creates the window with its label and button
 * children, disables the thread's other windows and pumps messages until DialogProc marks the
 * dialog closed. The two share a DialogState, handed over at window creation and kept in the
 * window's user data. Images and lines have no child window, so PaintDialog draws them on each
 * WM_PAINT. Every size follows the scale of the PictureBitmaps.
 */
#include "backends/win32/win32_dialog.h"

#include <cmath>
#include <vector>

#include "backends/common/dialog_geometry.h"
#include "platform/twips.h"
#include "backends/win32/utf16.h"
#include "backends/win32/win32_colorref.h"
#include "backends/win32/win32_fonts.h"
#include "backends/win32/win32_pictures.h"

namespace brizel::backends::win32 {
namespace {

const wchar_t kDialogClass[] = L"BrizelDialog";
// A control's id is this plus its index in the spec's controls: the third control has id 102.
constexpr int kFirstControlId = 100;

// Lives on ShowDialog's stack while the window holds a raw pointer to it, so the window must be
// destroyed before ShowDialog returns.
struct DialogState {
  const platform::DialogSpec* spec = nullptr;
  PictureBitmaps* pictures = nullptr;
  bool closed = false;
  int close_id = 0;  // the first button's id
  // Fonts made for this dialog and deleted with it; the stock font is never put here.
  std::vector<HFONT> fonts;
  HICON icon = nullptr;
};

// Rounds before scaling, so that text grows by exactly the same factor as the layout: 10 pt is
// 13.33, rounded to 13, and 39 at scale 3, not 40.
HFONT MakeFont(const platform::DialogControl& control, int scale) {
  // Points to pixels at 96 dpi: 11.25 pt is 15 pixels, 9.75 pt is 13.
  return CreateFaceFont(Widen(control.font_family),
                        static_cast<int>(std::lround(control.font_points * 96.0 / 72.0)) * scale,
                        control.bold, control.japanese_charset);
}

RECT ToRect(const backends::common::PixelBox& box) {
  return RECT{box.left, box.top, box.left + box.width, box.top + box.height};
}

// Dialogs scale as the fan's windows do, logical pixels k physical ones wide.
RECT ControlRect(const platform::DialogSpec& spec, const platform::DialogControl& control, int scale) {
  return ToRect(backends::common::DialogControlBox(spec, control, scale));
}

void PaintDialog(HWND window, const DialogState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  // The window class has no background brush, so this fill is the background. WS_CLIPCHILDREN
  // keeps it off the labels and buttons.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const int k = state.pictures->scale();
  const backends::common::PixelBox client_box = backends::common::DialogClientBox(*state.spec, k);
  // Drawn in the spec's order, so a later image or line covers an earlier one.
  for (const platform::DialogControl& control : state.spec->controls) {
    if (control.kind == platform::DialogControl::Kind::kImage) {
      const RECT rect = ControlRect(*state.spec, control, k);
      state.pictures->Draw(dc, control.picture, rect.left, rect.top);
    } else if (control.kind == platform::DialogControl::Kind::kLine) {
      const COLORREF color =
          control.system_text_color ? GetSysColor(COLOR_WINDOWTEXT) : ToColorRef(control.color);
      const RECT line = ToRect(backends::common::DialogLineBox(control, client_box, k));
      // The stock DC_BRUSH takes its colour from the DC, which leaves no brush to create or delete
      // for each line.
      SetDCBrushColor(dc, color);
      FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // The state arrives with WM_NCCREATE; a message sent before that finds none and gets the default
  // handling. WM_NCCREATE itself goes on to DefWindowProcW, whose result lets the creation
  // continue.
  if (message == WM_NCCREATE) {
    state = static_cast<DialogState*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
  }
  if (!state) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      PaintDialog(window, *state);
      return 0;
    // Labels take their colours from here: the returned brush fills behind the text and belongs to
    // the system, so nobody deletes it.
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case DM_GETDEFID:  // Enter presses the default button
      for (std::size_t i = 0; i < state->spec->controls.size(); ++i) {
        if (state->spec->controls[i].default_button) {
          // The id is computed as ShowDialog does when it creates the button; the two must stay in
          // step.
          return MAKELRESULT(kFirstControlId + i, DC_HASDEFID);
        }
      }
      return 0;
    case WM_COMMAND:
      // Until a button exists close_id is 0, and a command with id 0 must not close the dialog.
      // Commands from the other buttons are ignored.
      if (LOWORD(wparam) == state->close_id && state->close_id != 0) state->closed = true;
      return 0;
    case WM_CLOSE:
      // Not passed to DefWindowProcW, which would destroy the window at once; ShowDialog has to
      // enable the other windows first.
      state->closed = true;
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

void RegisterDialogClass(HINSTANCE instance) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &DialogProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.lpszClassName = kDialogClass;
  RegisterClassExW(&window_class);
  registered = true;
}

// The thread's other enabled top-level windows, disabled while the dialog is open.
BOOL CALLBACK CollectEnabled(HWND window, LPARAM windows) {
  // Windows already disabled are left out, so that closing this dialog does not enable them. The
  // dialog itself is still hidden when this runs.
  if (IsWindowEnabled(window) && IsWindowVisible(window)) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  }
  return TRUE;
}

}  // namespace

void ShowDialog(const platform::DialogSpec& spec, PictureBitmaps& pictures, HWND owner,
                const ModalPump& pump) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterDialogClass(instance);

  DialogState state;
  state.spec = &spec;
  state.pictures = &pictures;

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  // Topmost, as the fan is: else the fan, in the middle of the screen too,
  // would cover it. Its owner keeps it out of the taskbar.
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
  const int k = pictures.scale();
  // Starts as the client area and is grown by the caption and borders. Its left and top can turn
  // negative, so the outer size is taken as a difference of edges.
  RECT frame = ToRect(backends::common::DialogClientBox(spec, k));
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const backends::common::PixelBox at =
      backends::common::CentredOn({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                         frame.right - frame.left, frame.bottom - frame.top);
  const int left = at.left, top = at.top, width = at.width, height = at.height;
  const std::wstring caption = Widen(spec.caption);
  HWND dialog = CreateWindowExW(ex_style, kDialogClass, caption.c_str(), style, left, top, width,
                                height, owner, nullptr, instance, &state);
  // Nothing has been disabled or allocated yet, so there is nothing to undo.
  if (!dialog) return;
  state.icon = pictures.MakeIcon(spec.icon);
  if (state.icon) {
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(state.icon));
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(state.icon));
  }

  HFONT system_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  if (k > 1) {
    // The system's dialog font, k times its height, to fit the scaled places.
    LOGFONTW scaled{};
    if (GetObjectW(system_font, sizeof scaled, &scaled) == sizeof scaled) {
      // A negative lfHeight means character height, and multiplying keeps the sign: -11 becomes
      // -22 at scale 2. A width of 0 stays 0, the mapper's own choice.
      scaled.lfHeight *= k;
      scaled.lfWidth *= k;
      if (HFONT font = CreateFontIndirectW(&scaled)) {
        state.fonts.push_back(font);
        system_font = font;
      }
    }
  }
  HWND first_button = nullptr;
  for (std::size_t i = 0; i < spec.controls.size(); ++i) {
    const platform::DialogControl& control = spec.controls[i];
    const bool is_label = control.kind == platform::DialogControl::Kind::kLabel;
    const bool is_button = control.kind == platform::DialogControl::Kind::kButton;
    // Images and lines are skipped but still use up an index, so ids keep matching positions in
    // the spec.
    if (!is_label && !is_button) continue;
    const RECT rect = ControlRect(spec, control, k);
    const int id = kFirstControlId + static_cast<int>(i);
    const std::wstring text = Widen(control.text);
    DWORD child_style = WS_CHILD | WS_VISIBLE;
    // SS_NOPREFIX shows an "&" in a label as it is; in a button's text it still marks the access
    // key.
    if (is_label) child_style |= SS_LEFT | SS_NOPREFIX;
    else child_style |= WS_TABSTOP | (control.default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND child = CreateWindowExW(0, is_label ? L"STATIC" : L"BUTTON", text.c_str(), child_style,
                                 rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                                 nullptr);
    HFONT font = system_font;
    if (!control.font_family.empty() && control.font_points > 0) {
      font = MakeFont(control, k);
      state.fonts.push_back(font);
    }
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The first button in the spec's order gets the focus and closes the dialog, whether or not it
    // is the default one.
    if (is_button && !first_button) {
      first_button = child;
      state.close_id = id;
    }
  }

  std::vector<HWND> disabled;
  EnumThreadWindows(GetCurrentThreadId(), &CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
  for (HWND window : disabled) {
    if (window != dialog) EnableWindow(window, FALSE);
  }
  ShowWindow(dialog, SW_SHOW);
  if (first_button) SetFocus(first_button);

  // DialogProc sets `closed` while the pump dispatches messages. A false from the pump leaves the
  // loop too, and the cleanup below still runs.
  while (!state.closed) {
    if (!pump(dialog)) break;
  }

  // Enabled before the dialog is destroyed: with the owner still disabled, Windows would activate
  // some other program's window instead.
  for (HWND window : disabled) {
    if (window != dialog) EnableWindow(window, TRUE);
  }
  DestroyWindow(dialog);
  // The controls and the caption use the fonts and icon without owning them, so these go only
  // after the window.
  for (HFONT font : state.fonts) DeleteObject(font);
  if (state.icon) DestroyIcon(state.icon);
}

}  // namespace brizel::backends::win32
