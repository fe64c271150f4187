#include "backends/qt/session_watch.h"

#include <pthread.h>
#include <signal.h>

#include <QEvent>
#include <QGuiApplication>
#include <cstdlib>
#include <thread>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include "backends/qt/qt_window.h"

namespace brizel::backends::qt {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The status the program ends with when the X server has gone, as Qt's own.
constexpr int kServerGoneCode = 1;

// The end signals as a set, for blocking them and for waiting for them.
sigset_t EndSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kEndSignals) sigaddset(&set, s);
  return set;
}

SessionWatch* the_watch = nullptr;

}  // namespace

void SessionWatch::QuitRequested() {
  if (the_watch) the_watch->End(0);
}

SessionWatch::SessionWatch(platform::SessionListener& listener)
    : gui_thread_(std::this_thread::get_id()), listener_(listener) {
  the_watch = this;
  // The end signals are blocked in every thread (BlockEndSignals, before any
  // thread started) and taken here by a thread of their own, which hands them
  // to the loop as a queued call: the loop watches no descriptor for them.
  const sigset_t set = EndSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);  // in case nobody blocked them before
  signal_thread_ = std::thread([this, set] {
    for (;;) {
      int taken = 0;
      if (sigwait(&set, &taken) != 0) continue;
      if (stopping_.load()) return;
      QMetaObject::invokeMethod(&context_, [this] { End(0); }, Qt::QueuedConnection);
    }
  });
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
  // The thread is woken by a signal meant for it alone, and lets it go.
  stopping_.store(true);
  if (signal_thread_.joinable()) {
    pthread_kill(signal_thread_.native_handle(), kEndSignals[0]);
    signal_thread_.join();
  }
  // From now on an end signal ends the program as it would any other.
  const sigset_t set = EndSignalSet();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void SessionWatch::BlockEndSignals() {
  const sigset_t set = EndSignalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void SessionWatch::End(int code) { listener_.EndRequested(code); }

void SessionWatch::Save() { listener_.SaveRequested(); }

void SessionWatch::OnProcessExit() {
  // Only an end on the GUI thread can run the program's own exit, and only
  // with the windows let go: Qt is half torn down by now.
  SessionWatch* watch = the_watch;
  if (!watch || std::this_thread::get_id() != watch->gui_thread_) return;
  QtWindow::AbandonAll();
  watch->listener_.EndRequested(kServerGoneCode);
}

}  // namespace brizel::backends::qt
