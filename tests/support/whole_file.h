// Whole files as bytes, for the tests on every system.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brizel::testsupport {

// The file's bytes, or nothing when there is no file to read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
// The file's bytes, empty when there is no file to read.
std::string WholeFileOrEmpty(const std::filesystem::path& path);
// Replaces the file at `path` with `bytes`; false when it could not be written.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace brizel::testsupport
