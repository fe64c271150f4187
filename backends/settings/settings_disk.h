// What the settings file's policy (settings_places.h, settings_on_disk.h)
// asks of a system's files: one implementation for Linux (ini_file.h), one
// for Windows (backends/win32/win32_settings_file.h), one in memory for the
// sim. The policy itself, the format and the reports are the same on all.
#pragma once

#include <string>

#include "backends/settings/ini_bytes.h"

namespace brizel::backends::settings {

enum class ReadResult { kRead, kMissing, kFailed, kTooLarge };

class SettingsDisk {
 public:
  virtual ~SettingsDisk() = default;

  // What ends a folder's name in a path ('/', '\\').
  virtual char Separator() const = 0;
  // The folder of the per-user settings files ("$XDG_CONFIG_HOME/brizel",
  // "%APPDATA%\Brizel"), made or not; empty, with `why`, when there is none.
  virtual std::string PerUserFolder(std::string& why) = 0;
  // Whether this process can replace the file at `path` where it stands:
  // new files can be made in its folder and the file, where it is there, may
  // be written.
  virtual bool CanReplace(const std::string& path) = 0;
  // Whether `folder` is there, and whether new files can be made in it.
  virtual bool FolderExists(const std::string& folder) = 0;
  virtual bool CanMakeFilesIn(const std::string& folder) = 0;
  // Makes the per-user `folder` (its parent too, where that is missing);
  // false, with `why`, when it is not a folder then.
  virtual bool MakeFolder(const std::string& folder, std::string& why) = 0;
  virtual bool Exists(const std::string& path) = 0;

  // Why the file at `path` cannot be read, in a few words; empty when it
  // can, or when it is not there.
  virtual std::string ReadProblem(const std::string& path) = 0;
  // The whole file (at most platform::kMaxSettingsFileSize bytes).
  virtual ReadResult ReadFile(const std::string& path, std::string& bytes) = 0;
  // Replaces the file at `path` with `bytes` in one step (a link keeps
  // pointing where it did; an existing file keeps its mode and owner where
  // the system keeps them); false, with `why`, and the old file whole, when
  // it cannot.
  virtual bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& why) = 0;
  // Removes the temporaries that a killed save of `path` left beside it.
  virtual void RemoveStaleTemporaries(const std::string& path) = 0;
  // Claims `path` for this process until it ends; false when another running
  // program holds it. Where no claim can be made at all, true.
  virtual bool Claim(const std::string& path) = 0;
  // The claim held, where it is a socket that a second start connects to
  // (its connections bring this program's windows forward); -1 for none.
  virtual int ClaimSocket() const { return -1; }
  // Whether the program whose file beside it is `path` is an installed copy
  // (one that keeps its settings in the per-user file alone).
  virtual bool IsInstalledCopy(const std::string&) { return false; }
  // The code page of files without a mark that are no UTF-8; none: their
  // bytes are their text.
  virtual const CodePage* Code() const { return nullptr; }
};

}  // namespace brizel::backends::settings
