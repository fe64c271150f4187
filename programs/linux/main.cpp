// The brizel program on Linux/X11.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "backends/common/process_paths.h"
#include "backends/ini/ini_file.h"
#include "startup/command_front.h"
#include "startup/run.h"
#include "backends/qt/display_probe.h"
#include "backends/qt/fan_application.h"
#include "backends/qt/qt_platform.h"
#include "backends/qt/session_watch.h"
#include "platform/screen_scale.h"
#include "platform/texts.h"

namespace {

// The scale of the run; takes "--scale N" out of the arguments.
int ChosenScale(std::vector<std::string>& arguments, const std::string& toolkit_scale_factor,
                brizel::platform::Language language) {
  const int asked = brizel::platform::TakeScaleArgument(arguments);
  if (asked < 0) {
    const std::string largest = std::to_string(brizel::platform::kMaxScale);
    std::fprintf(stderr, "%s\n",
                 brizel::platform::SayLine(brizel::platform::Text::kScaleRefused, language, {largest})
                     .c_str());
  }
  // Xft.dpi when it is set, or else the screen's logical dpi, as Qt reads them.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return brizel::platform::ChooseScale(asked, std::getenv("BRIZEL_SCALE"),
                                       toolkit_scale_factor.c_str(), dpi);
}

// Qt's own options, which it takes out of the arguments itself (with one
// dash or two): how many values each takes, or -1 for none of them.
int QtOptionValues(const std::string& argument) {
  static const struct {
    const char* name;
    int values;
  } kOptions[] = {{"platform", 1}, {"platformpluginpath", 1}, {"platformtheme", 1},
                  {"plugin", 1},   {"qwindowgeometry", 1},    {"geometry", 1},
                  {"qwindowtitle", 1}, {"title", 1},          {"qwindowicon", 1},
                  {"icon", 1},     {"session", 1},            {"display", 1},
                  {"name", 1},     {"style", 1},              {"stylesheet", 1},
                  {"visual", 1},   {"reverse", 0},            {"widgetcount", 0},
                  {"sync", 0},     {"nograb", 0},             {"dograb", 0}};
  const std::string name = argument.substr(argument.rfind("--", 0) == 0 ? 2 : 1);
  for (const auto& option : kOptions) {
    if (name == option.name) return option.values;
  }
  return -1;
}

// Where the settings file is, as the usage tells it: beside the program, or
// in the user's configuration folder where that file cannot be replaced; an
// installed copy's always there.
std::string SettingsWhere(brizel::platform::Language language) {
  const std::string exe = brizel::platform::qt::ReadExePath();
  const brizel::backend::ExePath path = brizel::backend::SplitExePath(exe, "/");
  const std::string file = brizel::backend::FileBeside(path, '/', ".ini");
  // An installed copy, and one whose own path is unknown, keep to the per-user file.
  const std::string name = exe.empty() ? std::string("brizel") : path.name;
  if (exe.empty() || brizel::ini::IsInstalledCopy(file)) {
    return brizel::ini::SettingsUsageText(
        file, "$XDG_CONFIG_HOME/brizel/" + name + ".ini (~/.config/brizel/" + name + ".ini)", true, language);
  }
  return brizel::ini::SettingsUsageText(
      file, "$XDG_CONFIG_HOME/brizel/ (~/.config/brizel/)", false, language);
}

}  // namespace

int main(int argc, char** argv) {
  brizel::platform::qt::SessionWatch::BlockEndSignals();
  // What a terminal shows: Japanese under a Japanese locale, else English.
  const brizel::platform::Language language = brizel::platform::LanguageOfLocale(
      std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  // Help and version need no display: answered before anything connects.
  const brizel::app::Command_Request request =
      brizel::app::Read_Request(std::vector<std::string>(argv + 1, argv + argc), QtOptionValues);
  const brizel::startup::Say say = [](const std::string& text, brizel::startup::Told what) {
    std::fputs(text.c_str(), what == brizel::startup::Told::kAnswer ? stdout : stderr);
  };
  if (const auto status = brizel::startup::Answer_Request(request, SettingsWhere(language), say,
                                                              language)) {
    return *status;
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
  const int scale = ChosenScale(arguments, toolkit_scale_factor, language);
  brizel::platform::qt::QtPlatform platform(std::move(arguments), scale);
  if (!platform.OnX11()) {
    std::fprintf(stderr, "%s\n",
                 brizel::platform::SayLine(brizel::platform::Text::kNeedsX11, language).c_str());
    return 1;
  }
  brizel::startup::Warn_Of_Colour(platform.CommandLine(), say, language);
  return brizel::startup::RunBrizel(platform);
}
