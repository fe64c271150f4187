// The brizel program on Linux/X11.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "startup/run.h"
#include "platform/qt/display_probe.h"
#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
  auto probe = std::make_unique<brizel::platform::qt::DisplayProbe>(argc, argv);
  if (!probe->ok()) return 1;
  // Qt's own event dispatcher, not GLib's: the spin tick processes events
  // every millisecond, and the plain poll loop does that with less work.
  setenv("QT_NO_GLIB", "1", 0);
  QApplication application(argc, argv);  // takes Qt's own arguments out of argv
  probe.reset();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  brizel::platform::qt::QtPlatform platform(std::move(arguments));
  if (!platform.OnX11()) {
    std::fprintf(stderr, "brizel: needs an X display (Qt's xcb platform)\n");
    return 1;
  }
  return brizel::startup::RunBrizel(platform);
}
