// The ends of the program that come from outside it, each handed to one
// SessionListener from the event loop (the notices, which hold a request
// until the fan listens):
// - SIGTERM (a session manager, systemd, kill), SIGHUP (the terminal gone)
//   and SIGINT (Ctrl+C): blocked in every thread and taken by a thread of
//   their own, which queues the end for the loop (the loop, which wakes a
//   thousand times a second while the fan spins, watches nothing for them);
// - a session manager's request to save (the session may go on), and its
//   request to quit (Qt's Quit event) or any other end of the event loop;
// - the X server gone: Qt (or Xlib) then ends the process with exit(1), and
//   the program's exit runs inside that, on the places last known.
// Only SIGKILL ends the program unsaved.
#pragma once

#include <QObject>
#include <atomic>
#include <thread>

#include "platform/platform.h"

namespace brizel::backends::qt {

class SessionWatch {
 public:
  // Call first in main, before any thread starts: threads started later
  // inherit the blocked end signals, so that only the watch's thread takes them.
  static void BlockEndSignals();

  // Create it once, on the GUI thread, after the QApplication; `listener`
  // hears every end and save from then on, and outlives the watch.
  explicit SessionWatch(platform::SessionListener& listener);
  ~SessionWatch();
  SessionWatch(const SessionWatch&) = delete;
  SessionWatch& operator=(const SessionWatch&) = delete;

  // Qt's Quit event reached the application (a session manager's die).
  static void QuitRequested();

 private:
  void End(int code);
  void Save();
  static void OnProcessExit();

  std::thread::id gui_thread_;
  platform::SessionListener& listener_;
  std::thread signal_thread_;
  std::atomic<bool> stopping_{false};
  QObject context_;  // the connections to Qt's signals end with it
};

}  // namespace brizel::backends::qt
