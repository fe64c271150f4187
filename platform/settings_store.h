// The settings file, in the initialisation-file format: sections of
// key=value lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace brizel::platform {

// The longest value a read returns: what a 511-character profile buffer
// holds besides its terminating NUL.
inline constexpr std::size_t kMaxSettingLength = 510;
// The largest file that is taken for a settings file, and the largest that a
// write makes: a write that would make it larger is refused, so whatever the
// program writes it reads again.
inline constexpr std::size_t kMaxSettingsFileSize = std::size_t{1} << 20;

// One write of the settings file: `key` in `section` set to `value`.
struct SettingWrite {
  std::string section;
  std::string key;
  std::string value;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // `path` is the file beside the executable. Where that file cannot be
  // replaced, a layer may keep the settings in a per-user file of the same
  // name instead, reading the user's file beside the executable until the
  // per-user one exists.
  // The value of `key` in `section` (names match without regard to case), at
  // most kMaxSettingLength characters; empty when the file, section or key is missing.
  virtual std::string ReadSetting(const std::string& section, const std::string& key,
                                  const std::string& path) = 0;
  // Makes the writes in order, each replacing the value, or adding the key at
  // the end of its section, or the section at the end of the file; every
  // other line stays as it was. The file is replaced once for the whole list:
  // whatever ends the program meanwhile, it holds all of them or none.
  // True when they were made; when not, the old file stays whole and the
  // layer has told the user which file and why. A file that cannot be read
  // is told of in the same way, once, when it is first read.
  virtual bool WriteSettings(const std::vector<SettingWrite>& writes, const std::string& path) = 0;
  // Claims the settings file `path` for this process until it ends; false
  // when another running program holds it already.
  virtual bool ClaimSettings(const std::string& path) = 0;
};

}  // namespace brizel::platform
