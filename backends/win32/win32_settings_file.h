// The settings file on Windows, kept by the system's profile API.
//
// A list of writes is made on a copy beside the file (".<name>.XXXXXX"),
// which is then moved over the file in one step, so whatever ends the program
// meanwhile leaves the old file or the new one. A copy that a killed program
// left is removed when the program first touches the file, once it is older
// than the half minute that no running save takes. A file over the size limit
// is no settings file: it reads as empty and is never written, and no save
// makes a file larger than that.
//
// The file lies beside the program while that folder can be written. Where it
// cannot (Program Files, a read-only file), the file is
// %APPDATA%\Brizel\<name>.ini, read from beside the program until it exists
// (so the first save there carries the settings over); once it exists, it is
// the settings file from then on.
//
// A file that cannot be read, a save that fails and a second program on the
// same file are told to the user, each in one line, through `report`.
#pragma once

#include "backends/win32/windows_api.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace brizel::platform::win32 {

class SettingsFile {
 public:
  using Report = NoticeSink;
  explicit SettingsFile(Report report);
  ~SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  std::string Read(const std::string& section, const std::string& key, const std::string& path);
  bool Write(const std::vector<SettingWrite>& writes, const std::string& path);
  // False, having said so, when another program holds the file `path` stands for.
  bool Claim(const std::string& path);
  // The name of the claim Claim made or met; empty before it.
  const std::wstring& claim_name() const { return claim_name_; }

 private:
  struct Files {
    std::wstring read, write;
    std::string read_problem;  // why `read` cannot be read; empty when it can
  };
  // The files that stand for `path`, after the first touch's sweep; the
  // file read from is named once when it cannot be read.
  Files Prepare(const std::string& path);
  // Whether new files can be made in `folder`, asked once a run.
  bool FolderCanBeWritten(const std::wstring& folder);

  Report report_;
  std::set<std::wstring> swept_;
  std::set<std::wstring> reported_;
  std::set<std::string> reported_saves_;
  std::map<std::wstring, bool> writable_folders_;
  HANDLE claim_ = nullptr;
  std::wstring claim_name_;
};

}  // namespace brizel::platform::win32
