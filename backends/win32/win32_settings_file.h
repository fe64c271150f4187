// The settings file's files on Windows, for the settings policy that every
// system shares (backends/settings/settings_on_disk.h): the same format, the same
// choice of file and the same reports as on Linux.
//
// A save writes a new file beside the settings file (".<name>.XXXXXX") and
// moves it over the file in one step, so whatever ends the program meanwhile
// leaves the old file or the new one. A copy that a killed program left is
// removed when the program first touches the file, once it is older than the
// half minute that no running save takes. The per-user folder is
// kPerUserFolderName in %APPDATA%. A file without a mark that is no UTF-8 is
// text of the ANSI code page, as the system's profile API reads it.
#pragma once

#include "backends/win32/windows_api.h"

#include <map>
#include <optional>
#include <string>

#include "app/texts.h"
#include "backends/settings/settings_disk.h"
#include "backends/settings/settings_on_disk.h"

namespace brizel::backends::win32 {

inline constexpr char kPerUserFolderName[] = "Brizel";
// Where the per-user folder is, as a person is told it: "%APPDATA%\Brizel\".
std::string PerUserPlaceText();

// The system's ANSI code page.
class AnsiCodePage : public backends::settings::CodePage {
 public:
  std::string ToUtf8(std::string_view bytes) const override;
  std::optional<std::string> FromUtf8(std::string_view text) const override;
};

class Win32Disk : public backends::settings::SettingsDisk {
 public:
  Win32Disk() = default;
  ~Win32Disk() override;
  Win32Disk(const Win32Disk&) = delete;
  Win32Disk& operator=(const Win32Disk&) = delete;

  char Separator() const override { return '\\'; }
  std::string PerUserFolder(std::string& why) override;
  bool CanReplace(const std::string& path) override;
  bool FolderExists(const std::string& folder) override;
  bool CanMakeFilesIn(const std::string& folder) override;
  bool MakeFolder(const std::string& folder, std::string& why) override;
  bool Exists(const std::string& path) override;
  std::string ReadProblem(const std::string& path) override;
  backends::settings::ReadResult ReadFile(const std::string& path, std::string& bytes) override;
  bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& why) override;
  void RemoveStaleTemporaries(const std::string& path) override;
  bool Claim(const std::string& path) override;
  const backends::settings::CodePage* Code() const override { return &ansi_; }
  // The name of the claim Claim made or met; empty before it.
  const std::wstring& claim_name() const { return claim_name_; }

 private:
  AnsiCodePage ansi_;
  // Whether new files can be made in a folder, asked once a run.
  std::map<std::wstring, bool> writable_folders_;
  HANDLE claim_ = nullptr;
  std::wstring claim_name_;
};

// The settings of a program on Windows, each notice it gives to `notices`.
backends::settings::SettingsOnDisk WindowsSettings(app::NoticeSink notices);

}  // namespace brizel::backends::win32
