// The ends of the program that come from outside it, each handed to the
// program's SessionListener from the event loop:
// - SIGTERM (a session manager, systemd, kill), SIGHUP (the terminal gone)
//   and SIGINT (Ctrl+C): the handler only writes a byte to a pipe of its own,
//   which the loop watches;
// - a session manager's request to save (the session may go on) and its
//   request to quit;
// - the X server gone: noticed when the loop wakes, before Qt ends the
//   process on it, and in any case when the process is ended from elsewhere
//   (Qt and Xlib call exit() on a broken connection).
// Only SIGKILL ends the program unsaved.
#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <QSocketNotifier>
#include <memory>

#include "platform/platform.h"

namespace brizel::platform::qt {

class SessionWatch {
 public:
  // Create it once, after the QApplication; `connection` may be null.
  explicit SessionWatch(xcb_connection_t* connection);
  ~SessionWatch();
  SessionWatch(const SessionWatch&) = delete;
  SessionWatch& operator=(const SessionWatch&) = delete;

  void SetListener(SessionListener* listener);

 private:
  void End(int code);
  void Save();
  void CheckServer();
  static void OnProcessExit();

  xcb_connection_t* connection_;
  SessionListener* listener_ = nullptr;
  // A request that came before there was a listener: -1 none.
  int waiting_end_ = -1;
  bool waiting_save_ = false;
  bool server_gone_ = false;
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  QObject context_;  // the connections to Qt's signals end with it
};

}  // namespace brizel::platform::qt
