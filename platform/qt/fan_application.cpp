/*
 * Both overrides hand on to QApplication, except that a timer notifier's socket event goes to its
 * receiver directly.
 */
#include "platform/qt/fan_application.h"

#include <QEvent>

#include "platform/qt/qt_timer.h"
#include "platform/qt/session_watch.h"

namespace brizel::platform::qt {

bool FanApplication::notify(QObject* receiver, QEvent* event) {
  if (event->type() == QEvent::SockAct && QtTimer::IsTimerNotifier(receiver)) {
    return receiver->event(event);
  }
  return QApplication::notify(receiver, event);
}

bool FanApplication::event(QEvent* event) {
  // SessionWatch must hear of it before Qt starts closing windows.
  if (event->type() == QEvent::Quit) SessionWatch::QuitRequested();
  return QApplication::event(event);
}

}  // namespace brizel::platform::qt
