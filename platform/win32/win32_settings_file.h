// The settings file on Windows, kept by the system's profile API.
//
// A list of writes is made on a copy beside the file (".<name>.XXXXXX"),
// which is then moved over the file in one step, so whatever ends the program
// meanwhile leaves the old file or the new one. A copy that a killed program
// left is removed when the program first touches the file, once it is older
// than the half minute that no running save takes. A file over 1 MiB is no
// settings file: it reads as empty, is never written, and is named once on
// standard error.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace brizel::platform::win32 {

class SettingsFile {
 public:
  std::string Read(const std::string& section, const std::string& key, const std::string& path);
  void Write(const std::vector<SettingWrite>& writes, const std::string& path);

 private:
  // The wide path, after the first touch's sweep; false when too large.
  bool Prepare(const std::string& path, std::wstring& wide_path);

  std::set<std::wstring> swept_;
  std::set<std::wstring> reported_;
};

}  // namespace brizel::platform::win32
