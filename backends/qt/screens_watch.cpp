/*
 * Folds a burst of Qt screen signals into a single MonitorsChanged call, made later from the event
 * loop.
 */
#include "backends/qt/screens_watch.h"

#include <QGuiApplication>
#include <QTimer>

namespace brizel::backends::qt {

ScreensWatch::ScreensWatch() {
  // Screens already present raise no screenAdded, so they are followed here.
  for (QScreen* screen : QGuiApplication::screens()) Follow(screen);
  connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    Follow(screen);
    Changed();
  });
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen*) { Changed(); });
  connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen*) { Changed(); });
}

void ScreensWatch::Follow(QScreen* screen) {
  connect(screen, &QScreen::geometryChanged, this, [this](const QRect&) { Changed(); });
}

void ScreensWatch::Changed() {
  if (pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the call, so a change signalled while the listener runs queues another
    // notice.
    pending_ = false;
    if (listener_) listener_->MonitorsChanged();
  });
}

}  // namespace brizel::backends::qt
