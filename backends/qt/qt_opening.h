// How the brizel program opens on Linux/X11 (platform/opening.h): a
// terminal's texts in the locale's language, help and version with no
// display, then the display probed, Qt started (it takes its own options out
// of argv) and the platform made, on X11 only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/qt/display_probe.h"
#include "backends/qt/fan_application.h"
#include "backends/qt/qt_platform.h"
#include "platform/opening.h"

namespace brizel::backends::qt {

class QtOpening final : public platform::Opening {
 public:
  // `argc` and `argv` as main() has them; they live as long as this.
  QtOpening(int& argc, char** argv);
  ~QtOpening() override;

  platform::Language LanguageOf(platform::Told what) const override;
  void Tell(const std::string& text, platform::Told what) override;
  std::string SettingsWhere(platform::Language language) override;
  int ToolkitOptionValues(const std::string& argument) const override;
  bool Connect(std::vector<std::string>& arguments) override;
  platform::ScaleSources Scales() const override;
  platform::Platform* Open(const platform::RunChoice& choice) override;

 private:
  int& argc_;
  char** argv_;
  platform::Language language_;
  std::string toolkit_scale_factor_;
  std::unique_ptr<FanApplication> application_;
  std::unique_ptr<QtPlatform> platform_;
};

}  // namespace brizel::backends::qt
