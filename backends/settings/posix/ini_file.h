// The settings file on disk on Linux.
//
// Each call is one complete read or write of the file; nothing is cached, so a
// read always sees the last write. A write replaces the whole file at once (a
// new file beside it, flushed, then renamed over it), so a crash, a kill or a
// full disk leaves the old file or the new one, never a torn one; a list of
// writes is one such replacement. The new file is named ".<name>.XXXXXX" and
// holds a lock while it is written, which tells a stale one (left by a killed
// program) from one that a running copy is writing.
//
// A file over platform::kMaxSettingsFileSize is no settings file: it reads
// as empty and is never written. Files in UTF-8 or UTF-16LE with a
// byte-order mark keep their encoding (ini_bytes.h).
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/texts.h"
#include "backends/settings/posix/settings_claim.h"
#include "backends/settings/settings_disk.h"
#include "backends/settings/settings_on_disk.h"
#include "backends/settings/settings_places.h"
#include "platform/settings_store.h"

namespace brizel::backends::settings::posix {

// The value of `key` in `section` of the file at `path` (see ReadFileValue);
// empty when the file is missing, cannot be read or is too large.
std::string GetProfileStringFromFile(const std::string& section, const std::string& key,
                                     const std::string& path);
// Whether the file at `path` is larger than platform::kMaxSettingsFileSize.
bool IsTooLarge(const std::string& path);
// Why the file at `path` cannot be read, in a few words ("Permission
// denied", "it is a directory", "it is larger than 1 MiB"); empty when it
// can, or when there is none.
std::string ReadProblem(const std::string& path);

// Makes `writes`, in order, in one replacement of the file at `path`, creating
// it as needed; the writes apply to the text of the file at `read_from` (by
// default `path` itself). False, with the old file untouched, when they could
// not be stored: a missing or unwritable directory, a file that cannot be read
// or is write-protected or too large, a full disk, a name or value the format
// or the file's encoding cannot hold (then none of the list is made). An
// existing file keeps its permission bits (where the file system keeps them)
// and its owner; a symbolic link, dangling or not, keeps pointing where it
// did and the file it names is replaced (or made, where its directory
// exists). Writes that change nothing leave the file as it is. A file they
// would make larger than platform::kMaxSettingsFileSize is not written
// either. When they fail, `why` (where given) says why in a few words.
bool WriteProfileStringsToFile(const std::vector<platform::SettingWrite>& writes,
                               const std::string& path, const std::string& read_from = "",
                               std::string* why = nullptr);
bool WriteProfileStringToFile(const std::string& section, const std::string& key,
                              const std::string& value, const std::string& path);

// Removes the new files that writes of `path` left behind when the program
// was killed in the middle of one; a file that a running write holds stays.
void RemoveStaleTemporaries(const std::string& path);

// Whether this process may write the file or directory at `path`.
using WritableProbe = std::function<bool(const std::string& path)>;
bool IsWritablePath(const std::string& path);

// The files that stand for the settings file `path` beside the program
// (ChooseSettingsFiles on this system's files); `is_writable` stands in for
// the file system's answer whether a path can be written (the permission
// bits do not bind every user, root among them). An installed copy
// (`installed`) keeps to the per-user file alone. The per-user folder is
// kPerUserFolderName in "$XDG_CONFIG_HOME" (by default "$HOME/.config"), made 0700 by
// the first save that goes there; a missing home is not made up.
inline constexpr char kPerUserFolderName[] = "brizel";
// Where the per-user file `file` is, as a person is told it:
// "$XDG_CONFIG_HOME/brizel/<file> (~/.config/brizel/<file>)"; the folder
// itself for an empty `file`.
std::string PerUserPlaceText(const std::string& file);
SettingsFiles SettingsFilesFor(const std::string& path);
SettingsFiles SettingsFilesFor(const std::string& path, const WritableProbe& is_writable,
                               bool installed = false);

// The files of Linux, for the settings policy.
class PosixDisk : public SettingsDisk {
 public:
  explicit PosixDisk(WritableProbe is_writable = IsWritablePath, bool installed_copy = false);
  char Separator() const override { return '/'; }
  std::string PerUserFolder(std::string& why) override;
  bool CanReplace(const std::string& path) override;
  bool FolderExists(const std::string& folder) override;
  bool CanMakeFilesIn(const std::string& folder) override;
  bool MakeFolder(const std::string& folder, std::string& why) override;
  bool Exists(const std::string& path) override;
  std::string ReadProblem(const std::string& path) override;
  ReadResult ReadFile(const std::string& path, std::string& bytes) override;
  bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& why) override;
  void RemoveStaleTemporaries(const std::string& path) override;
  bool Claim(const std::string& path) override;
  int ClaimSocket() const override { return claim_.socket(); }
  bool IsInstalledCopy(const std::string& path) override;

 private:
  WritableProbe is_writable_;
  // Set: every file is an installed copy's (for SettingsFilesFor).
  bool installed_copy_;
  SettingsClaim claim_;
};

// The settings of a program on Linux: the policy on this system's files,
// each line it tells written to `notices`.
SettingsOnDisk LinuxSettings(app::NoticeSink notices, WritableProbe is_writable = IsWritablePath);

// Whether the program whose settings file beside it is `path` is an installed
// copy: one that stands where an install put it, beside its manual page or
// desktop entry (<prefix>/<bin>/NAME with <prefix>/share/man/man6/NAME.6[.gz]
// or <prefix>/share/applications/NAME.desktop).
bool IsInstalledCopy(const std::string& path);

}  // namespace brizel::backends::settings::posix
