/*
 * Moves whole files through binary streams, so line ends and zero bytes pass unchanged on every
 * system.
 */
#include "tests/support/whole_file.h"

#include <fstream>
#include <sstream>

namespace brizel::testsupport {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  // An empty file inserts nothing and sets failbit on `bytes`, yet str() still gives "", not
  // nullopt.
  bytes << in.rdbuf();
  return bytes.str();
}

std::string WholeFileOrEmpty(const std::filesystem::path& path) {
  return ReadWholeFile(path).value_or("");
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

}  // namespace brizel::testsupport
