// The settings file of a running program, on every system: where its reads
// and writes go (ChooseSettingsFiles), and what happens once per run when the
// program first touches it: the temporaries that a killed save left beside
// the file saved are removed, a file that cannot be read is named, with the
// reason, in one line, and so is a program whose own path is unknown. A save
// that fails is named in one line too (every place tried, and why), and the
// claim that keeps a second program off the same file.
//
// Each call is one complete read or write of the file; nothing is cached, so a
// read always sees the last write. A list of writes is one replacement of the
// file: the bytes read once, decoded once, the lines edited, encoded once
// (ini_bytes.h). A file over platform::kMaxSettingsFileSize is no settings
// file: it reads as empty and is never written, and no save makes one.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/texts.h"
#include "backends/settings/settings_disk.h"
#include "backends/settings/settings_places.h"
#include "platform/environment.h"
#include "platform/settings_store.h"

namespace brizel::backends::settings {

class SettingsOnDisk {
 public:
  SettingsOnDisk(std::unique_ptr<SettingsDisk> disk, app::NoticeSink notices);

  // `path` is the settings file beside the program, empty when the
  // program's own path is unknown.
  std::string Read(const std::string& section, const std::string& key, const std::string& path);
  bool Write(const std::vector<platform::SettingWrite>& writes, const std::string& path);
  // False, having said so, when another program holds the file that `path`
  // stands for.
  bool Claim(const std::string& path);
  // The claim's socket, listening while this program holds the file; -1 none.
  int ClaimSocket() const { return disk_->ClaimSocket(); }

  SettingsDisk& Disk() { return *disk_; }

 private:
  SettingsFiles Prepare(const std::string& path);
  bool Save(const std::vector<platform::SettingWrite>& writes, const SettingsFiles& files,
            std::string& why);
  void Notice(const app::Notice& notice);
  // Each notice once a run: the start-up's reads and saves and the exit's fail alike.
  void NoticeOnce(const app::Notice& notice);

  std::unique_ptr<SettingsDisk> disk_;
  app::NoticeSink notices_;
  std::set<std::string> swept_;     // write files whose stale temporaries are gone
  std::set<std::string> reported_;  // notices already told
};

// Makes `writes` in one replacement of the file `write`, applied to the text
// of the file `read_from` (`write` itself when empty), making the folder
// `folder_to_make` (where given) just before; false, with `why`, and the old
// file whole, when they cannot be stored (see SettingsDisk). A save that
// changes nothing leaves the file as it is.
bool SaveSettings(SettingsDisk& disk, const std::vector<platform::SettingWrite>& writes,
                  const std::string& write, const std::string& read_from, std::string& why,
                  const std::string& folder_to_make = "");

// The path that the settings `path` of a program stand for: `path`, or
// empty where it is the file beside a program whose own path is unknown.
std::string KnownSettingsPath(const platform::Environment& program, const std::string& path);

// The name of the settings file that stands for `path` (its file name), or
// "brizel.ini" when the program's own path is unknown.
std::string SettingsFileName(const std::string& path, char separator);

}  // namespace brizel::backends::settings
