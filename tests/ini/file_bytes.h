// Whole files as bytes, for the settings-file tests on every platform.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace brizel::file_bytes {

// Replaces the file at `path` with `text`; false when it could not be written.
inline bool Put(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return out.good();
}

// The file's bytes, or nothing when there is no file to read.
inline std::optional<std::string> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace brizel::file_bytes
