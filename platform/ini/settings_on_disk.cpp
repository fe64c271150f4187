/*
 * Reads and writes settings through the file functions, choosing anew at each call which file to
 * read and which to write. Read and Write both go through Prepare, which does its clean-up and its
 * notice once per path by remembering the paths already handled.
 */
#include "platform/ini/settings_on_disk.h"

#include <utility>

namespace brizel::ini {

SettingsOnDisk::SettingsOnDisk(std::ostream& notices, WritableProbe is_writable)
    : notices_(notices), is_writable_(std::move(is_writable)) {}

SettingsFiles SettingsOnDisk::Prepare(const std::string& path) {
  SettingsFiles files = SettingsFilesFor(path, is_writable_);
  if (swept_.insert(files.write).second) RemoveStaleTemporaries(files.write);
  // The size is tested first, so a path enters reported_ only once its file is found too large.
  if (IsTooLarge(files.read) && reported_.insert(files.read).second) {
    notices_ << "brizel: " << files.read << " is larger than 1 MiB, so it is no settings file; "
             << "running on the defaults and leaving it as it is\n";
    notices_.flush();
  }
  return files;
}

std::string SettingsOnDisk::Read(const std::string& section, const std::string& key,
                                const std::string& path) {
  return GetProfileStringFromFile(section, key, Prepare(path).read);
}

bool SettingsOnDisk::Write(const std::vector<platform::SettingWrite>& writes,
                          const std::string& path) {
  const SettingsFiles files = Prepare(path);
  return WriteProfileStringsToFile(writes, files.write, files.read == files.write ? "" : files.read);
}

}  // namespace brizel::ini
