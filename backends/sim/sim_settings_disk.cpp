/*
 * Answers the settings policy's questions about files and folders from one shared SimFiles,
 * without touching a real disk. FolderOf ties a path to its parent, which CanReplace and
 * MakeFolder look up in the closed set. MakeFolder and ReplaceFile change the shared state; the
 * other methods just read it.
 */
#include "backends/sim/sim_settings_disk.h"

#include "platform/settings_store.h"

namespace brizel::backends::sim {

std::string SimSettingsDisk::FolderOf(const std::string& path) const {
  const std::size_t at = path.rfind(sim_.separator);
  return at == std::string::npos ? "." : path.substr(0, at);
}

std::string SimSettingsDisk::PerUserFolder(std::string& why) {
  if (sim_.per_user_folder.empty()) why = "the sim has no per-user folder";
  return sim_.per_user_folder;
}

bool SimSettingsDisk::CanReplace(const std::string& path) {
  return !sim_.closed.count(path) && CanMakeFilesIn(FolderOf(path));
}

// Only the direct parent of a file counts: C:\Fan\brizel.ini makes C:\Fan exist, but not C: above
// it.
bool SimSettingsDisk::FolderExists(const std::string& folder) {
  if (sim_.folders.count(folder)) return true;
  for (const auto& [path, bytes] : sim_.files) {
    if (FolderOf(path) == folder) return true;
  }
  return false;
}

bool SimSettingsDisk::CanMakeFilesIn(const std::string& folder) { return !sim_.closed.count(folder); }

bool SimSettingsDisk::MakeFolder(const std::string& folder, std::string& why) {
  if (sim_.closed.count(FolderOf(folder))) {
    why = "its folder cannot be written";
    return false;
  }
  sim_.folders.insert(folder);
  return true;
}

bool SimSettingsDisk::Exists(const std::string& path) {
  return sim_.files.count(path) != 0 || sim_.folders.count(path) != 0;
}

// The result decides whether `bytes` holds the file: a missing file empties it, a too large one
// leaves it as it was. A file exactly at the limit is still read.
backends::settings::ReadResult SimSettingsDisk::ReadFile(const std::string& path, std::string& bytes) {
  const auto file = sim_.files.find(path);
  if (file == sim_.files.end()) {
    bytes.clear();
    return backends::settings::ReadResult::kMissing;
  }
  if (file->second.size() > platform::kMaxSettingsFileSize) return backends::settings::ReadResult::kTooLarge;
  bytes = file->second;
  return backends::settings::ReadResult::kRead;
}

bool SimSettingsDisk::ReplaceFile(const std::string& path, const std::string& bytes, std::string& why) {
  if (sim_.closed.count(path)) {
    why = "it is read-only";
    return false;
  }
  sim_.files[path] = bytes;
  return true;
}

}  // namespace brizel::backends::sim
