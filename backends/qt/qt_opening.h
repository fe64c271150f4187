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

namespace brizel::platform::qt {

class QtOpening final : public Opening {
 public:
  // `argc` and `argv` as main() has them; they live as long as this.
  QtOpening(int& argc, char** argv);
  ~QtOpening() override;

  Language LanguageOf(Told what) const override;
  void Tell(const std::string& text, Told what) override;
  std::string SettingsWhere(Language language) override;
  int ToolkitOptionValues(const std::string& argument) const override;
  bool Connect(std::vector<std::string>& arguments) override;
  ScaleSources Scales() const override;
  Platform* Open(const RunChoice& choice) override;

 private:
  int& argc_;
  char** argv_;
  Language language_;
  std::string toolkit_scale_factor_;
  std::unique_ptr<FanApplication> application_;
  std::unique_ptr<QtPlatform> platform_;
};

}  // namespace brizel::platform::qt
