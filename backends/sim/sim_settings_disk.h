// The settings files of the sim: in memory, by path, for the settings policy
// that every system shares. A folder is there once a file lies in it or it
// was made; a path in `closed` (a file or a folder) cannot be written.
#pragma once

#include <map>
#include <set>
#include <string>

#include "backends/settings/settings_disk.h"

namespace brizel::backends::sim {

struct SimFiles {
  std::map<std::string, std::string> files;  // by path: their whole bytes
  std::set<std::string> folders;             // made by a save
  std::set<std::string> closed;              // files and folders that cannot be written
  std::string per_user_folder;               // none when empty
  char separator = '\\';
};

class SimSettingsDisk : public backends::settings::SettingsDisk {
 public:
  explicit SimSettingsDisk(SimFiles& files) : sim_(files) {}
  char Separator() const override { return sim_.separator; }
  std::string PerUserFolder(std::string& why) override;
  bool CanReplace(const std::string& path) override;
  bool FolderExists(const std::string& folder) override;
  bool CanMakeFilesIn(const std::string& folder) override;
  bool MakeFolder(const std::string& folder, std::string& why) override;
  bool Exists(const std::string& path) override;
  std::string ReadProblem(const std::string&) override { return {}; }
  backends::settings::ReadResult ReadFile(const std::string& path, std::string& bytes) override;
  bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& why) override;
  void RemoveStaleTemporaries(const std::string&) override {}
  bool Claim(const std::string&) override { return true; }

 private:
  std::string FolderOf(const std::string& path) const;
  SimFiles& sim_;
};

}  // namespace brizel::backends::sim
