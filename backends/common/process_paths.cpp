/*
 * Splits a program path into folder and bare name, and joins them again with another extension.
 */
#include "backends/common/process_paths.h"

#include "platform/environment.h"

namespace brizel::backends::common {

ExePath SplitExePath(std::string_view path, std::string_view separators) {
  const std::size_t separator = path.find_last_of(separators);
  std::string_view directory = ".";
  std::string_view name = path;
  if (separator != std::string_view::npos) {
    name = path.substr(separator + 1);
    // A root keeps its separator: "/" and a drive's "C:\".
    const bool root = separator == 0 || (separator == 2 && path[1] == ':');
    // "C:\fan.exe" has its separator at 2 and keeps "C:\", as "C:" alone would mean the drive's
    // current folder.
    directory = path.substr(0, root ? separator + 1 : separator);
  }
  const std::size_t dot = name.rfind('.');
  // Only the last extension goes, and a leading dot is part of the name: ".fan" stays whole.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return ExePath{std::string(directory), std::string(name)};
}

std::string FileBesideExe(const ExePath& exe, char separator, std::string_view extension) {
  std::string directory = exe.directory;
  // A root already ends in the separator, so none is added twice.
  if (directory.empty() || directory.back() != separator) directory += separator;
  return directory + exe.name + std::string(extension);
}

}  // namespace brizel::backends::common
