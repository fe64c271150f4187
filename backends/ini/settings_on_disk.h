// The settings file of a running program on systems without a profile-string
// API: where its reads and writes go (SettingsFilesFor), and what happens once
// per run when the program first touches it: the temporaries that a killed
// program left beside it are removed, and a file that cannot be read is
// named, with the reason, in one line. A save that fails is named in one line
// too, and the claim that keeps a second program off the same file.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "backends/ini/ini_file.h"
#include "backends/ini/settings_claim.h"
#include "platform/settings_store.h"

namespace brizel::ini {

class SettingsOnDisk {
 public:
  explicit SettingsOnDisk(platform::NoticeSink notices, WritableProbe is_writable = IsWritablePath);

  // `path` is the settings file beside the program; an installed copy
  // (IsInstalledCopy) keeps its settings in the per-user file alone.
  std::string Read(const std::string& section, const std::string& key, const std::string& path);
  bool Write(const std::vector<platform::SettingWrite>& writes, const std::string& path);
  // False, having said so, when another program holds the file that `path`
  // stands for.
  bool Claim(const std::string& path);
  // The claim's socket, listening while this program holds the file; -1 none.
  int ClaimSocket() const { return claim_.socket(); }

 private:
  SettingsFiles Prepare(const std::string& path);
  void Notice(const platform::Notice& notice);

  platform::NoticeSink notices_;
  WritableProbe is_writable_;
  std::set<std::string> swept_;    // write files whose stale temporaries are gone
  std::set<std::string> reported_; // unreadable files and failed saves already named
  SettingsClaim claim_;
};

}  // namespace brizel::ini
