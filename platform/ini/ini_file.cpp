#include "platform/ini/ini_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/ini/ini_text.h"

namespace brizel::ini {
namespace {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that a write replaces: for a symbolic link, the file it points at,
// so the link survives the rename.
std::string WriteTarget(const std::string& path) {
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

enum class ReadResult { kRead, kMissing, kFailed };

ReadResult ReadWholeFile(const std::string& path, std::string& text, struct stat& info) {
  text.clear();
  // O_NONBLOCK: a FIFO in the file's place must not hang the program.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::kMissing : ReadResult::kFailed;
  ReadResult result = ReadResult::kRead;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result = ReadResult::kFailed;
  } else {
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        result = ReadResult::kFailed;
        break;
      }
    }
  }
  close(fd);
  return result;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
    } else if (put < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

// The bits a newly created file gets. umask can only be read by setting it;
// the settings file is only written from the GUI thread.
mode_t NewFileMode() {
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

// Writes `text` to a new file in the directory of `target` and renames it
// over `target`. The temporary file is gone again whatever happens.
bool ReplaceFile(const std::string& target, const std::string& text, mode_t mode,
                 const struct stat* old_info) {
  const std::string directory = DirectoryOf(target);
  std::string temporary = directory + "/." + FileNameOf(target) + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fchmod(fd, mode) == 0;
  if (ok && old_info != nullptr && old_info->st_uid != geteuid()) {
    // Only root gets here with someone else's file; give it back to its owner.
    ok = fchown(fd, old_info->st_uid, old_info->st_gid) == 0;
  }
  ok = ok && WriteAll(fd, text) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  // The rename itself lasts once the directory is on disk.
  const int dir_fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the directory `path` (mode 0700) when it is missing; true when it is
// a directory then. Its parent must exist: a missing home is not made up.
bool MakeDirectory(const std::string& path) {
  return IsDirectory(path) || mkdir(path.c_str(), 0700) == 0 ||
         (errno == EEXIST && IsDirectory(path));
}

// "$XDG_CONFIG_HOME", or "$HOME/.config"; empty when neither is set.
std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is to be ignored.
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config";
  return {};
}

}  // namespace

std::string GetProfileStringFromFile(const std::string& section, const std::string& key,
                                     const std::string& path) {
  std::string text;
  struct stat info {};
  if (ReadWholeFile(path, text, info) != ReadResult::kRead) return {};
  return ReadProfileValue(text, section, key);
}

bool WriteProfileStringToFile(const std::string& section, const std::string& key,
                              const std::string& value, const std::string& path) {
  if (!IsWritableName(section, key)) return false;
  const std::string target = WriteTarget(path);
  std::string old_text;
  struct stat info {};
  const ReadResult read = ReadWholeFile(target, old_text, info);
  if (read == ReadResult::kFailed) return false;
  const bool existed = read == ReadResult::kRead;
  // A write-protected file stays as it is, though its directory would allow the rename.
  if (existed && access(target.c_str(), W_OK) != 0) return false;

  const std::string new_text = WriteProfileValue(old_text, section, key, value);
  if (existed && new_text == old_text) return true;
  const mode_t mode = existed ? (info.st_mode & 07777) : NewFileMode();
  return ReplaceFile(target, new_text, mode, existed ? &info : nullptr);
}

bool IsWritablePath(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

std::string SettingsFileFor(const std::string& path) { return SettingsFileFor(path, IsWritablePath); }

std::string SettingsFileFor(const std::string& path, const WritableProbe& is_writable) {
  const std::string target = WriteTarget(path);
  struct stat info {};
  const bool exists = stat(target.c_str(), &info) == 0;
  const std::string directory = DirectoryOf(target);
  if (IsDirectory(directory) && is_writable(directory) && (!exists || is_writable(target))) {
    return path;
  }

  const std::string name = FileNameOf(path);
  const std::string config_home = ConfigHome();
  if (name.empty() || config_home.empty()) return path;
  const std::string own_directory = config_home + "/brizel";
  if (!MakeDirectory(config_home) || !MakeDirectory(own_directory) || !is_writable(own_directory)) {
    return path;
  }
  return own_directory + "/" + name;
}

}  // namespace brizel::ini
