#include "tests/support/temp_folder.h"

#include <atomic>
#include <random>
#include <stdexcept>
#include <system_error>

namespace brizel::testsupport {

namespace fs = std::filesystem;

namespace {

// A random part for a folder's name; the counter keeps two folders of one
// process apart even where the random device repeats itself.
std::string RandomPart() {
  static std::atomic<unsigned> counter{0};
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device device;
  std::string part;
  for (int i = 0; i < 8; ++i) part += kDigits[device() % 36];
  return part + std::to_string(counter++);
}

}  // namespace

TempFolder::TempFolder(std::string_view tag) {
  std::error_code error;
  const fs::path under = fs::temp_directory_path(error);
  if (error) throw std::runtime_error("no temporary folder: " + error.message());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = under / (std::string(tag) + "-" + RandomPart());
    if (fs::create_directory(candidate, error)) {
      fs::permissions(candidate, fs::perms::owner_all, error);
      path_ = candidate;
      return;
    }
    if (error) throw std::runtime_error("cannot make " + candidate.string() + ": " + error.message());
  }
  throw std::runtime_error("no free name for a temporary folder under " + under.string());
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // What a test made read-only (a file, a folder it cannot enter) is opened
  // up first, folders before what is inside them; then everything goes.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (auto it = fs::recursive_directory_iterator(
           path_, fs::directory_options::skip_permission_denied, ignored);
       !ignored && it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    std::error_code not_mine;
    if (!it->is_symlink(not_mine))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, not_mine);
  }
  fs::remove_all(path_, ignored);
}

}  // namespace brizel::testsupport
