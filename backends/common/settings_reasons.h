// Why a settings file is not read or not saved, in the words every backend
// tells the user (after "cannot be read: " or "could not be saved: ").
#pragma once

#include <string>

namespace brizel::backends::common {

// A file over the size limit, met when it is read.
inline constexpr char kTooLargeToRead[] =
    "it is larger than 1 MiB, so it is no settings file; it is left as it is";
// A save that would carry the file over the size limit.
inline constexpr char kWouldGrowTooLarge[] =
    "it would grow larger than 1 MiB, which no start reads; it is left as it was";
// No folder for per-user files, on Linux and on Windows.
inline constexpr char kNoConfigHome[] = "neither XDG_CONFIG_HOME nor HOME is set";
inline constexpr char kNoAppData[] = "APPDATA is not set";
// A per-user folder that is there but takes no new file.
inline std::string PerUserFolderNotWritable(const std::string& folder) {
  return "its folder " + folder + " cannot be written";
}
// A per-user folder that cannot be made.
inline std::string PerUserFolderNotMade(const std::string& folder, const std::string& why) {
  return "its folder " + folder + " cannot be made: " + why;
}
// After why the file beside the program failed: why no per-user file was tried.
inline std::string NoPerUserFile(const std::string& why) {
  return "and no per-user file can be had: " + why;
}
// After why the per-user file failed: the file beside the program, which could not be replaced.
inline std::string BesideNotReplaceable(const std::string& beside) {
  return "and " + beside + " cannot be replaced";
}

}  // namespace brizel::backends::common
