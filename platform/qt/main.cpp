// The brizel program on Linux/X11.
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "startup/run.h"
#include "platform/qt/display_probe.h"
#include "platform/qt/fan_application.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/session_watch.h"
#include "platform/screen_scale.h"

namespace {

// The scale of the run; takes "--scale N" out of the arguments.
int ChosenScale(std::vector<std::string>& arguments, const std::string& toolkit_scale_factor) {
  const int asked = brizel::platform::TakeScaleArgument(arguments);
  if (asked < 0) {
    std::fprintf(stderr, "brizel: --scale wants a whole number 1..%d; the display's scale is used\n",
                 brizel::platform::kMaxScale);
  }
  // Xft.dpi when it is set, or else the screen's logical dpi, as Qt reads them.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return brizel::platform::ChooseScale(asked, std::getenv("BRIZEL_SCALE"),
                                       toolkit_scale_factor.c_str(), dpi);
}

}  // namespace

namespace {

std::string JoinedArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// Where the settings file is, as the usage tells it: beside the program, or
// in the user's configuration folder where that file cannot be replaced.
std::string SettingsWhere() {
  std::string exe(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
  exe.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  // The program's name less its extension, as the settings file bears it.
  const std::size_t slash = exe.rfind('/'), dot = exe.rfind('.');
  if (dot != std::string::npos && slash != std::string::npos && dot > slash + 1) exe.resize(dot);
  std::string beside = exe.empty() ? std::string("brizel.ini beside the program") : exe + ".ini";
  return "Settings: " + beside +
         ",\n  or $XDG_CONFIG_HOME/brizel/ (by default ~/.config/brizel/) where that file\n"
         "  cannot be replaced, and from then on.";
}

}  // namespace

int main(int argc, char** argv) {
  brizel::platform::qt::SessionWatch::BlockEndSignals();
  // Help and version need no display: answered before anything connects.
  switch (brizel::app::Read_Request(JoinedArguments(argc, argv))) {
    case brizel::app::Command_Request::kHelp:
      std::fputs(brizel::app::Usage_Text(SettingsWhere()).c_str(), stdout);
      return 0;
    case brizel::app::Command_Request::kVersion:
      std::puts(brizel::app::Version_Text().c_str());
      return 0;
    case brizel::app::Command_Request::kRun:
      break;
  }
  auto probe = std::make_unique<brizel::platform::qt::DisplayProbe>(argc, argv);
  if (!probe->ok()) return 1;
  const std::string toolkit_scale_factor = probe->toolkit_scale_factor();
  // Qt's own event dispatcher, not GLib's: the spin tick processes events
  // a hundred times a second, and the plain poll loop does that with less work.
  setenv("QT_NO_GLIB", "1", 0);
  brizel::platform::qt::FanApplication application(argc, argv);  // takes Qt's own arguments out of argv
  probe.reset();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const int scale = ChosenScale(arguments, toolkit_scale_factor);
  brizel::platform::qt::QtPlatform platform(std::move(arguments), scale);
  if (!platform.OnX11()) {
    std::fprintf(stderr, "brizel: needs an X display (Qt's xcb platform)\n");
    return 1;
  }
  if (const std::string warning = brizel::app::Color_Warning(platform.CommandLine());
      !warning.empty()) {
    std::fprintf(stderr, "%s\n", warning.c_str());
  }
  return brizel::startup::RunBrizel(platform);
}
