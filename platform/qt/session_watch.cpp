#include "platform/qt/session_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <thread>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include "platform/qt/qt_window.h"

namespace brizel::platform::qt {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The status the program ends with when the X server has gone, as Qt's own.
constexpr int kServerGoneCode = 1;

// Written by the signal handler, which may do nothing else that is not
// async-signal-safe.
volatile sig_atomic_t signal_pipe = -1;

void OnEndSignal(int) {
  const int saved = errno;
  const char byte = 1;
  if (signal_pipe >= 0) {
    const ssize_t written = write(signal_pipe, &byte, 1);
    (void)written;  // a full pipe already holds a request
  }
  errno = saved;
}

SessionWatch* the_watch = nullptr;

}  // namespace

void SessionWatch::QuitRequested() {
  if (the_watch) the_watch->End(0);
}

SessionWatch::SessionWatch() : gui_thread_(std::this_thread::get_id()) {
  the_watch = this;
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) == 0) {
    signal_pipe = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &context_, [this] {
      char bytes[16];
      while (read(pipe_[0], bytes, sizeof bytes) > 0) {
      }
      End(0);
    });
    struct sigaction action = {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kEndSignals) sigaction(s, &action, nullptr);
  }
  // A session manager's die comes as a Quit event (FanApplication hands it
  // on); any other quit ends the loop, which says so first.
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, &context_, [this] { End(0); });
#if QT_CONFIG(sessionmanager)
  QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &context_,
                   [this](QSessionManager&) { Save(); });
#endif
  static const bool registered = std::atexit(&SessionWatch::OnProcessExit) == 0;
  (void)registered;
}

SessionWatch::~SessionWatch() {
  the_watch = nullptr;
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int s : kEndSignals) sigaction(s, &action, nullptr);
  signal_pipe = -1;
  notifier_.reset();
  for (int fd : pipe_) {
    if (fd >= 0) close(fd);
  }
}

void SessionWatch::SetListener(SessionListener* listener) {
  listener_ = listener;
  if (!listener_) return;
  // Requests of the start-up's time reach it from the loop, not from here.
  if (waiting_save_) {
    waiting_save_ = false;
    QTimer::singleShot(0, &context_, [this] { Save(); });
  }
  if (waiting_end_ >= 0) {
    const int code = waiting_end_;
    waiting_end_ = -1;
    QTimer::singleShot(0, &context_, [this, code] { End(code); });
  }
}

void SessionWatch::End(int code) {
  if (listener_) listener_->EndRequested(code);
  else if (waiting_end_ < 0) waiting_end_ = code;
}

void SessionWatch::Save() {
  if (listener_) listener_->SaveRequested();
  else waiting_save_ = true;
}

void SessionWatch::OnProcessExit() {
  // Only an end on the GUI thread can run the program's own exit, and only
  // with the windows let go: Qt is half torn down by now.
  SessionWatch* watch = the_watch;
  if (!watch || !watch->listener_ || std::this_thread::get_id() != watch->gui_thread_) return;
  QtWindow::AbandonAll();
  watch->listener_->EndRequested(kServerGoneCode);
}

}  // namespace brizel::platform::qt
