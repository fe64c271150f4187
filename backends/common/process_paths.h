// The executable's folder and name, as Environment gives them, from the
// path the system reports for the running program.
#pragma once

#include <string>
#include <string_view>

namespace brizel::backends::common {

struct ExePath {
  // Without a trailing separator, except at a root ("/", "C:\"); "." (the
  // current folder) when the path names no folder, so a file beside the
  // executable is never looked for at the root.
  std::string directory;
  std::string name;  // without its extension
};

// `separators`: the characters that end a folder ("/" on Linux, "\\/" on Windows).
ExePath SplitExePath(std::string_view path, std::string_view separators);

// The file in the executable's folder that bears its name, with `extension`:
// Environment::FileBesideExe, as every backend gives it.
std::string FileBesideExe(const ExePath& exe, char separator, std::string_view extension);

}  // namespace brizel::backends::common
