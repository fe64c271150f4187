#include "app/settings.h"

#include <cmath>
#include <cstdio>

namespace brizel::app {

std::string Ini_Path(Brizel& app) {
  return app.platform.FileBesideExe(".ini");
}

std::string Get_Ini(Brizel& app, const std::string& section, const std::string& key) {
  std::string value = app.platform.ReadSetting(section, key, Ini_Path(app));
  // Whatever the layer hands back, no more than the 510 characters that fit
  // the read buffer, cut at the first NUL, trimmed of spaces only.
  if (value.size() > platform::kMaxSettingLength) value.resize(platform::kMaxSettingLength);
  if (const auto nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
  const auto first = value.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = value.find_last_not_of(' ');
  return value.substr(first, last - first + 1);
}

bool Put_Ini(Brizel& app, const std::string& section, const std::string& key,
             const std::string& value) {
  if (app.ini_batch_depth > 0) {
    app.ini_pending.push_back({section, key, value});
    return true;
  }
  return app.platform.WriteSettings({{section, key, value}}, Ini_Path(app));
}

Ini_Batch::Ini_Batch(Brizel& app) : app_(app) { ++app_.ini_batch_depth; }

Ini_Batch::~Ini_Batch() { Save(); }

bool Ini_Batch::Save() {
  if (!open_) return true;
  open_ = false;
  if (--app_.ini_batch_depth > 0 || app_.ini_pending.empty()) return true;
  std::vector<platform::SettingWrite> writes;
  writes.swap(app_.ini_pending);
  return app_.platform.WriteSettings(writes, Ini_Path(app_));
}

std::string Integer_Text(std::int32_t value) { return std::to_string(value); }

std::string Position_Text(float value) {
  // A place is written as whole twips at every scale: a fraction (a place on
  // a monitor edge between two twips) goes to the nearest, a half to the even
  // one, which stands on the same pixel.
  if (std::fabs(value) < 1e7f) return std::to_string(static_cast<long>(std::nearbyint(value)));
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

}  // namespace brizel::app
