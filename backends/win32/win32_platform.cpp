/*
 * Joins the Win32 parts into one platform, which owns the pictures, outlines, timers, notices and
 * settings and lends them to windows and dialogs. Run and the modal dialogs share DispatchPending
 * and WaitForWork, so timers keep running while a dialog is open. One scale holds for all of it:
 * TakeChoice sets it at the start and DpiChanged may change it later. The hidden dialog owner also
 * bears the claim's name as its title, by which a second start finds this program.
 */
#include "backends/win32/win32_platform.h"

#include <string>
#include <vector>

#include "backends/common/monitors.h"
#include "backends/common/process_paths.h"
#include "backends/common/scaled_places.h"
#include "app/scale_choice.h"
#include "platform/screen_scale.h"
#include "backends/win32/utf16.h"
#include "backends/win32/win32_dialog.h"
#include "backends/win32/win32_fonts.h"
#include "backends/win32/win32_login_start.h"
#include "backends/win32/win32_menu.h"
#include "backends/win32/win32_window.h"

namespace brizel::backends::win32 {
namespace {

using backends::common::PhysicalToTwips;

// The program icon in the resource file.
constexpr int kIconResource = 1;

// GetModuleFileNameW cuts a path that is too long and returns the full buffer size, so the buffer
// is doubled (260, 520, 1040) until the length is smaller. A failure returns 0 and gives an empty
// string.
std::wstring ModulePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

Win32Platform::Win32Platform(HINSTANCE instance)
    : instance_(instance) {
  Win32Window::SetDpiListener(this);
  icon_ = LoadIconW(instance_, MAKEINTRESOURCEW(kIconResource));
  Win32Window::RegisterClass(instance_, icon_);
  // The class must be registered by now. Without WS_VISIBLE the window stays hidden.
  dialog_owner_ = CreateWindowExW(WS_EX_TOOLWINDOW, Win32Window::kClassName, L"Brizel", WS_POPUP,
                                  0, 0, 0, 0, nullptr, nullptr, instance_, nullptr);
}

void Win32Platform::TakeChoice(const platform::RunChoice& choice) {
  command_line_ = choice.command_line;
  scale_ = choice.scale;
  scale_follows_dpi_ = choice.scale_follows_dpi;
  pictures_.SetScale(scale_);
  outlines_.SetScale(scale_);
}

Win32Platform::~Win32Platform() {
  // Taken back first, so that no change of DPI can reach a platform that is being destroyed.
  Win32Window::SetDpiListener(nullptr);
  DestroyWindow(dialog_owner_);
}

std::unique_ptr<platform::Window> Win32Platform::NewWindow(const platform::WindowSpec& spec) {
  return std::make_unique<Win32Window>(spec, pictures_, outlines_);
}

platform::OutlineHandle Win32Platform::CreateOutline(const std::int32_t* rects, int count) {
  HRGN region = outlines_.Create(rects, count);
  // Only the pointer is kept, so the rectangles must stay alive as long as BlockOf may be asked
  // for them.
  outlines_.NoteHanded(region, rects, count);
  return reinterpret_cast<platform::OutlineHandle>(region);
}

std::unique_ptr<platform::Timer> Win32Platform::CreateTimer(platform::TimerListener* listener) {
  return timers_.Create(listener);
}

bool Win32Platform::DispatchPending(HWND dialog, int* quit_code) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      if (quit_code) *quit_code = static_cast<int>(message.wParam);
      // PM_REMOVE has taken the message, so it is posted again: a dialog's loop ends on it and Run
      // still sees it afterwards.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    // A message the dialog has handled, such as the Tab key, must not be dispatched a second time.
    if (dialog && IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  timers_.RunDue();
  return true;
}

void Win32Platform::WaitForWork() { timers_.WaitForInputOrNextDue(); }

// The result can be dropped, because a WM_QUIT found here is posted again and ends Run.
void Win32Platform::ProcessPendingEvents() { DispatchPending(nullptr, nullptr); }

int Win32Platform::Run() {
  int quit_code = 0;
  for (;;) {
    if (!DispatchPending(nullptr, &quit_code)) {
      MSG message;
      PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the re-posted one
      return quit_code;
    }
    WaitForWork();
  }
}

// The leading :: picks the system call; without it the method would call itself.
void Win32Platform::ExitProcess(int code) { ::ExitProcess(static_cast<UINT>(code)); }

void Win32Platform::DpiChanged(Win32Window& window, int dpi, const RECT* suggested) {
  const int k = app::ScaleFromDpi(dpi);
  // A scale the user chose is kept, and a new DPI that gives the same whole-number scale needs no
  // work.
  if (!scale_follows_dpi_ || k == scale_) return;
  scale_ = k;
  pictures_.SetScale(k);
  outlines_.SetScale(k);
  // Every window takes the scale before any moves, so that the head seated
  // on the base by a move is seated at the new scale. (A copy of the list,
  // which a window made by what a move sets off would change.)
  const std::vector<Win32Window*> windows = Win32Window::All();
  for (Win32Window* w : windows) w->TakeScale(k);
  const POINT place = suggested ? POINT{suggested->left, suggested->top} : POINT{};
  // The suggested place belongs to the window that reported the change; the others are scaled
  // without one.
  window.ApplyScale(outlines_, suggested ? &place : nullptr);
  for (Win32Window* w : windows) {
    if (w != &window) w->ApplyScale(outlines_, nullptr);
  }
}

void Win32Platform::SetSessionListener(platform::SessionListener* listener) {
  Win32Window::SetSessionListener(notices_.Wrap(listener));
}

void Win32Platform::ShowModalDialog(const platform::DialogSpec& dialog) {
  // Wait first, then handle: the dialog's loop checks whether it was closed
  // after each round, and a round that closed it must not go to sleep.
  ShowDialog(dialog, pictures_, dialog_owner_, [this](HWND window) {
    WaitForWork();
    return DispatchPending(window, nullptr);
  });
}

void Win32Platform::ShowMessage(const std::string& text) {
  const std::wstring wide = Widen(text);
  MessageBoxW(nullptr, wide.c_str(), L"Brizel", MB_OK);
}

float Win32Platform::ScreenWidth() const {
  return PhysicalToTwips(GetSystemMetrics(SM_CXSCREEN), scale_);
}

float Win32Platform::ScreenHeight() const {
  return PhysicalToTwips(GetSystemMetrics(SM_CYSCREEN), scale_);
}

std::string Win32Platform::CommandLine() const { return command_line_; }

bool Win32Platform::StartsAtLogin() const { return RunValueExists(); }

bool Win32Platform::SetStartAtLogin(bool start) {
  DWORD error = 0;
  if (SetRunValue(start, ModulePath(), &error)) return true;
  wchar_t* words = nullptr;
  // The system allocates the text, hence the pointer passed as a buffer and LocalFree below.
  // IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are given.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring why = length ? std::wstring(words, length) : L"error " + std::to_wstring(error);
  if (words) LocalFree(words);
  // System texts tend to end in a full stop and a line break; "Access is denied." with its CR and
  // LF becomes "Access is denied".
  while (!why.empty() && (why.back() == L'\n' || why.back() == L'\r' || why.back() == L'.')) {
    why.pop_back();
  }
  notices_.Tell(app::Notice{app::Text::kAutostartFailed,
                       "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", Narrow(why)},
                {});
  return false;
}

namespace {

// Reaches the callback through its one LPARAM. It can live on the stack of Monitors, as
// EnumDisplayMonitors returns only after the last callback.
struct MonitorSearch {
  int scale;
  backends::common::MonitorList monitors;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM search_pointer) {
  auto* search = reinterpret_cast<MonitorSearch*>(search_pointer);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // TRUE goes on with the next monitor, so one that cannot be read is left out and the rest still
  // count.
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  // The right and bottom edges are exclusive, and a monitor left of the primary one has negative
  // coordinates: left -1920 and right 0 give a width of 1920.
  search->monitors.Add(
      backends::common::MonitorFromPixels(r.left, r.top, r.right - r.left, r.bottom - r.top, search->scale),
      (info.dwFlags & MONITORINFOF_PRIMARY) != 0);
  return TRUE;
}

}  // namespace

std::vector<platform::Monitor> Win32Platform::Monitors() const {
  MonitorSearch search{scale_, {}};
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&search));
  return search.monitors.Take(ScreenWidth(), ScreenHeight());
}

void Win32Platform::SetMonitorListener(platform::MonitorListener* listener) {
  Win32Window::SetMonitorListener(listener);
}

std::string Win32Platform::ExeDirectory() const {
  return backends::common::SplitExePath(Narrow(ModulePath()), "\\/").directory;
}

std::string Win32Platform::ExeName() const {
  return backends::common::SplitExePath(Narrow(ModulePath()), "\\/").name;
}

std::string Win32Platform::FileBesideExe(const std::string& extension) const {
  return backends::common::FileBesideExe({ExeDirectory(), ExeName()}, PathSeparator(), extension);
}

std::string Win32Platform::ReadSetting(const std::string& section, const std::string& key,
                                            const std::string& path) {
  return settings_.Read(section, key, backends::settings::KnownSettingsPath(*this, path));
}

bool Win32Platform::WriteSettings(const std::vector<platform::SettingWrite>& writes,
                                  const std::string& path) {
  return settings_.Write(writes, backends::settings::KnownSettingsPath(*this, path));
}

bool Win32Platform::ClaimSettings(const std::string& path) {
  if (!settings_.Claim(backends::settings::KnownSettingsPath(*this, path))) return false;
  // A second start on the same file finds this program by the claim's name.
  const std::wstring& claim = static_cast<const Win32Disk&>(settings_.Disk()).claim_name();
  if (!claim.empty()) SetWindowTextW(dialog_owner_, claim.c_str());
  return true;
}

}  // namespace brizel::backends::win32
