// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes, whatever a test left read-only inside it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace brizel::testsupport {

class TempFolder {
 public:
  // The folder is named "<tag>-" and a random part; made at once, readable
  // and writable by its owner alone. Throws when no folder can be made.
  explicit TempFolder(std::string_view tag = "brizel-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as text, and a name inside it.
  std::string String() const { return path_.string(); }
  std::string Path(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace brizel::testsupport
