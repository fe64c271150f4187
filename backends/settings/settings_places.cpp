#include "backends/settings/settings_places.h"

#include "backends/common/settings_reasons.h"
#include "app/texts.h"

namespace brizel::backends::settings {

SettingsFiles ChooseSettingsFiles(SettingsDisk& disk, const std::string& beside,
                                  const std::string& name) {
  const bool own_file = !beside.empty() && !disk.IsInstalledCopy(beside);
  if (own_file && disk.CanReplace(beside)) return {beside, beside, {}, {}};

  // Where the per-user file cannot be had, the file beside the program is
  // still the one a save tries (and names, with why there is no other).
  SettingsFiles fallback;
  if (own_file) fallback.read = fallback.write = beside;
  std::string folder = disk.PerUserFolder(fallback.why_no_per_user);
  if (folder.empty()) return fallback;
  if (disk.FolderExists(folder) && !disk.CanMakeFilesIn(folder)) {
    fallback.why_no_per_user = backends::common::PerUserFolderNotWritable(folder);
    return fallback;
  }
  const std::string per_user = folder + disk.Separator() + name;
  const bool read_beside = own_file && !disk.Exists(per_user) && disk.Exists(beside);
  return {read_beside ? beside : per_user, per_user, folder, {}};
}

std::string SettingsUsageText(const std::string& beside, const std::string& per_user,
                              bool per_user_only, platform::Language language) {
  if (per_user_only) return app::Say(app::Text::kSettingsPerUser, language, {per_user});
  return app::Say(app::Text::kSettingsBesideOrPerUser, language, {beside, per_user});
}

}  // namespace brizel::backends::settings
