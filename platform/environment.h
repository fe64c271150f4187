// The process and its surroundings: the screen, the command line, the
// executable's place and name, and the end of the process.
#pragma once

#include <string>

namespace brizel::platform {

class Environment {
 public:
  virtual ~Environment() = default;

  virtual float ScreenWidth() const = 0;   // primary screen, twips
  virtual float ScreenHeight() const = 0;  // primary screen, twips
  virtual std::string CommandLine() const = 0;    // the argument text
  virtual std::string ExeDirectory() const = 0;   // without a trailing separator, except at a root
  virtual std::string ExeName() const = 0;        // without its extension
  virtual char PathSeparator() const = 0;
  // Ends the process at once, without any window's close handling.
  [[noreturn]] virtual void ExitProcess(int code) = 0;
};

// The file beside the executable that bears its name, with `extension`
// (".ini" for the settings file).
inline std::string FileBesideExe(const Environment& environment, const std::string& extension) {
  std::string path = environment.ExeDirectory();
  const char separator = environment.PathSeparator();
  if (path.empty() || path.back() != separator) path += separator;
  return path + environment.ExeName() + extension;
}

}  // namespace brizel::platform
