/*
 * Tells the user a notice and lets a second start raise the windows of the first. Tell writes the
 * line to standard error, then shows the box unless an outside request is being handled. Wrap puts
 * this object in front of the fan's listener, which is how it learns of such requests.
 */
#include "backends/win32/win32_notices.h"

#include <cstdio>

#include "backends/win32/utf16.h"
#include "backends/win32/win32_window.h"

namespace brizel::backends::win32 {

Win32Notices::Win32Notices()
    : language_(PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? platform::Language::kJapanese
                                                                          : platform::Language::kEnglish) {}

void Win32Notices::Tell(const app::Notice& notice, const std::wstring& claim) {
  std::fprintf(stderr, "%s\n", app::NoticeLine(notice, language_).c_str());
  std::fflush(stderr);
  if (notice.text == app::Text::kAlreadyRunning && !claim.empty()) {
    // Before the box: the person sees where the running fan stands.
    if (HWND first = FindWindowW(Win32Window::kClassName, claim.c_str())) {
      DWORD process = 0;
      GetWindowThreadProcessId(first, &process);
      // This start passes its own right to the foreground to the first program, before the message
      // that asks for it.
      AllowSetForegroundWindow(process);
      PostMessageW(first, ComeForwardMessage(), 0, 0);
    }
  }
  if (from_outside_) return;
  MessageBoxW(nullptr, Widen(app::NoticeText(notice, platform::Language::kJapanese)).c_str(), L"Brizel",
              MB_OK | MB_SETFOREGROUND);
}

platform::SessionListener* Win32Notices::Wrap(platform::SessionListener* listener) {
  listener_ = listener;
  return listener ? this : nullptr;
}

void Win32Notices::EndRequested(int code) {
  from_outside_ = true;
  if (listener_) listener_->EndRequested(code);
}

void Win32Notices::SaveRequested() {
  from_outside_ = true;
  if (listener_) listener_->SaveRequested();
  // The session may go on after a save, so boxes are allowed again; EndRequested leaves the flag
  // set.
  from_outside_ = false;
}

UINT ComeForwardMessage() {
  // Windows gives every program that registers this string the same number, so two processes agree
  // on it.
  static const UINT message = RegisterWindowMessageW(L"Brizel.ComeForward");
  return message;
}

void BringWindowsForward() {
  for (Win32Window* window : Win32Window::All()) {
    if (IsWindowVisible(window->hwnd())) {
      SetWindowPos(window->hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

}  // namespace brizel::backends::win32
