#include "backends/qt/qt_opening.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "app/texts.h"
#include "backends/common/process_paths.h"
#include "backends/settings/posix/ini_file.h"
#include "backends/qt/session_watch.h"

namespace brizel::backends::qt {

QtOpening::QtOpening(int& argc, char** argv)
    : argc_(argc),
      argv_(argv),
      // What a terminal shows: Japanese under a Japanese locale, else English.
      language_(app::LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                 std::getenv("LANG"))) {
  SessionWatch::BlockEndSignals();
}

// The platform goes before the application it runs on.
QtOpening::~QtOpening() { platform_.reset(); }

platform::Language QtOpening::LanguageOf(platform::Told) const { return language_; }

void QtOpening::Tell(const std::string& text, platform::Told what) {
  std::fputs(text.c_str(), what == platform::Told::kAnswer ? stdout : stderr);
}

// Beside the program, or in the user's configuration folder where that file
// cannot be replaced; an installed copy's always there.
std::string QtOpening::SettingsWhere(platform::Language language) {
  const std::string exe = ReadExePath();
  const backends::common::ExePath path = backends::common::SplitExePath(exe, "/");
  const std::string file = backends::common::FileBesideExe(path, '/', ".ini");
  // An installed copy, and one whose own path is unknown, keep to the per-user file.
  const std::string name = exe.empty() ? std::string("brizel") : path.name;
  if (exe.empty() || backends::settings::posix::IsInstalledCopy(file)) {
    return backends::settings::SettingsUsageText(file, backends::settings::posix::PerUserPlaceText(name + ".ini"), true, language);
  }
  return backends::settings::SettingsUsageText(file, backends::settings::posix::PerUserPlaceText(""), false, language);
}

// Qt's own options, which it takes out of the arguments itself (with one
// dash or two).
int QtOpening::ToolkitOptionValues(const std::string& argument) const {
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

bool QtOpening::Connect(std::vector<std::string>& arguments) {
  auto probe = std::make_unique<DisplayProbe>(argc_, argv_);
  if (!probe->ok()) return false;
  toolkit_scale_factor_ = probe->toolkit_scale_factor();
  // Qt's own event dispatcher, not GLib's: the spin tick processes events
  // a hundred times a second, and the plain poll loop does that with less work.
  setenv("QT_NO_GLIB", "1", 0);
  application_ = std::make_unique<FanApplication>(argc_, argv_);  // takes Qt's own arguments out of argv
  probe.reset();
  arguments.assign(argv_ + 1, argv_ + argc_);
  return true;
}

platform::ScaleSources QtOpening::Scales() const {
  platform::ScaleSources sources;
  if (const char* own = std::getenv("BRIZEL_SCALE")) sources.own_variable = own;
  sources.toolkit_factor = toolkit_scale_factor_;
  // Xft.dpi when it is set, or else the screen's logical dpi, as Qt reads them.
  const QScreen* screen = QGuiApplication::primaryScreen();
  sources.dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return sources;
}

platform::Platform* QtOpening::Open(const platform::RunChoice& choice) {
  // The scale holds for the run: Qt follows no change of dots per inch. The
  // command line the start-up chose is handed over whole, as one argument.
  std::vector<std::string> arguments;
  if (!choice.command_line.empty()) arguments.push_back(choice.command_line);
  platform_ = std::make_unique<QtPlatform>(std::move(arguments), choice.scale);
  if (!platform_->OnX11()) {
    std::fprintf(stderr, "%s\n", app::SayLine(app::Text::kNeedsX11, language_).c_str());
    return nullptr;
  }
  return platform_.get();
}

}  // namespace brizel::backends::qt
