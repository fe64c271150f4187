// The settings file on disk, for systems without a profile-string API.
//
// Each call is one complete read or write of the file; nothing is cached, so a
// read always sees the last write. A write replaces the whole file at once
// (a new file beside it, flushed, then renamed over it), so a crash or a full
// disk leaves the old file or the new one, never a torn one.
#pragma once

#include <functional>
#include <string>

namespace brizel::ini {

// The value of `key` in `section` of the file at `path` (see
// ReadProfileValue); empty when the file is missing or cannot be read.
std::string GetProfileStringFromFile(const std::string& section, const std::string& key,
                                     const std::string& path);

// Sets `key` in `section` of the file at `path`, creating the file as needed
// (see WriteProfileValue). False, with the old file untouched, when it could
// not be written: a missing or unwritable directory, a file that cannot be
// read or is write-protected, a full disk, a name the format cannot hold.
// An existing file keeps its permission bits; a symbolic link keeps pointing
// at the file, which is replaced.
bool WriteProfileStringToFile(const std::string& section, const std::string& key,
                              const std::string& value, const std::string& path);

// Whether this process may write the file or directory at `path`.
using WritableProbe = std::function<bool(const std::string& path)>;
bool IsWritablePath(const std::string& path);

// The file to use for the settings file `path`: `path` itself when it can be
// written there (the file exists and is writable, or does not exist, and in
// both cases its directory is writable, since a write replaces the file);
// otherwise "$XDG_CONFIG_HOME/brizel/<file name>" (by default
// "$HOME/.config/brizel/<file name>"), whose directory is created (0700) when
// missing. `path` again when that cannot be made either.
std::string SettingsFileFor(const std::string& path);
// The same, asking `is_writable` instead of the file system whether a path
// can be written (the permission bits do not bind every user, root among them).
std::string SettingsFileFor(const std::string& path, const WritableProbe& is_writable);

}  // namespace brizel::ini
