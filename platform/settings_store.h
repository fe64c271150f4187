// The settings file, in the initialisation-file format: sections of
// key=value lines.
#pragma once

#include <string>

namespace brizel::platform {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The file to use for `path` (the file beside the executable): `path`
  // itself, or where that cannot ever be written, a per-user file of the same
  // name.
  virtual std::string SettingsFile(const std::string& path) = 0;
  // The value of `key` in `section` (names match without regard to case), at
  // most 510 characters; empty when the file, section or key is missing.
  virtual std::string ReadSetting(const std::string& section, const std::string& key,
                                  const std::string& path) = 0;
  // Replaces the value, or adds the key at the end of its section, or the
  // section at the end of the file; every other line stays as it was.
  virtual void WriteSetting(const std::string& section, const std::string& key,
                            const std::string& value, const std::string& path) = 0;
};

}  // namespace brizel::platform
