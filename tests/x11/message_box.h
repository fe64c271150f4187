// The program's message boxes under Xvfb: found among its windows, and
// answered with the keyboard as a person would.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "x11_probe.h"
#include "x11_session.h"

namespace brizel::x11test {

using namespace std::chrono_literals;

inline bool HasDialogType(Display& x, xcb_window_t w) {
  const std::vector<std::string> types = x.AtomNames(w, "_NET_WM_WINDOW_TYPE");
  return std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_DIALOG") != types.end();
}

// The process's message box (a dialog titled "Brizel") while it is shown, or 0.
inline xcb_window_t MessageBoxOf(Display& x, pid_t pid) {
  for (xcb_window_t w : x.WindowsOf(static_cast<std::uint32_t>(pid))) {
    if (x.Mapped(w) && !x.OverrideRedirect(w) && x.Title(w) == "Brizel" &&
        HasDialogType(x, w)) {
      return w;
    }
  }
  return 0;
}

// Says OK to the process's message box when one is shown: 1 when it did.
inline int AnswerMessageBox(Display& x, const XServer& server, pid_t pid) {
  const xcb_window_t box = MessageBoxOf(x, pid);
  if (!box) return 0;
  server.Xdotool({"windowfocus", "--sync", std::to_string(box)});
  server.Xdotool({"key", "Return"});
  WaitUntil([&] { return !x.Mapped(box); }, 3s);
  return 1;
}

}  // namespace brizel::x11test
