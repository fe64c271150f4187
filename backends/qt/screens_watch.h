// Qt's news of the screens (one added or removed, the primary changed, a
// screen's size or place changed), passed on as one notice.
#pragma once

#include <QObject>
#include <QScreen>

#include "platform/platform.h"

namespace brizel::backends::qt {

class ScreensWatch final : public QObject {
 public:
  ScreensWatch();

  void SetListener(platform::MonitorListener* listener) { listener_ = listener; }

 private:
  void Follow(QScreen* screen);
  // Qt reports a change of the layout as several signals, one screen at a
  // time, and its list of screens settles only after the last: the listener
  // hears once, from the event loop, after them all.
  void Changed();

  platform::MonitorListener* listener_ = nullptr;
  bool pending_ = false;
};

}  // namespace brizel::backends::qt
