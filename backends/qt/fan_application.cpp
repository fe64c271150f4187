/*
 * Tells SessionWatch of a Quit event first, then passes every event on to QApplication unchanged.
 */
#include "backends/qt/fan_application.h"

#include <QEvent>

#include "backends/qt/session_watch.h"

namespace brizel::backends::qt {

bool FanApplication::event(QEvent* event) {
  if (event->type() == QEvent::Quit) SessionWatch::QuitRequested();
  return QApplication::event(event);
}

}  // namespace brizel::backends::qt
