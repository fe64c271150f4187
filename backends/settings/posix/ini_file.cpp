#include "backends/settings/posix/ini_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "backends/common/settings_reasons.h"
#include "backends/settings/ini_bytes.h"
#include <memory>
#include <utility>

namespace brizel::backends::settings::posix {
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

// The file that a write replaces: for a symbolic link, the file it points at
// in the end, whether that exists or not, so the link survives the rename.
// Nothing for a loop of links.
std::optional<std::string> WriteTarget(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat link {};
    if (lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return at;
    char target[PATH_MAX];
    const ssize_t length = readlink(at.c_str(), target, sizeof target - 1);
    if (length <= 0) return std::nullopt;
    const std::string next(target, static_cast<std::size_t>(length));
    at = next.front() == '/' ? next : DirectoryOf(at) + "/" + next;
  }
  return std::nullopt;
}

ReadResult ReadWholeFile(const std::string& path, std::string& text) {
  text.clear();
  // O_NONBLOCK: a FIFO in the file's place must not hang the program.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::kMissing : ReadResult::kFailed;
  ReadResult result = ReadResult::kRead;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result = ReadResult::kFailed;
  } else if (static_cast<std::size_t>(info.st_size) > platform::kMaxSettingsFileSize) {
    result = ReadResult::kTooLarge;
  } else {
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        // A file that grows while it is read is held to the same bound.
        if (text.size() > platform::kMaxSettingsFileSize) {
          result = ReadResult::kTooLarge;
          break;
        }
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        result = ReadResult::kFailed;
        break;
      }
    }
  }
  close(fd);
  if (result != ReadResult::kRead) text.clear();
  return result;
}

// Sets `why` (when given) to `text` and returns false.
bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}
bool FailWithErrno(std::string* why) { return Fail(why, std::strerror(errno)); }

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

// The temporary's name begins with this, cut so that the whole name fits
// a folder entry (NAME_MAX) whatever the file's name.
std::string TemporaryPrefix(const std::string& target) {
  return "." + FileNameOf(target).substr(0, NAME_MAX - 8) + ".";
}

// A new temporary file in the folder `dir_fd`, named for `target` and
// locked. Made by its name within the folder, so that a folder whose own
// path is near PATH_MAX still takes it. Its lock tells a running write from
// the leftover of a killed one (see RemoveStaleTemporaries), which may remove
// a file between its making and its locking: then it is made anew.
int MakeLockedTemporary(int dir_fd, const std::string& target, std::string& temporary) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::minstd_rand random(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryPrefix(target);
    for (int i = 0; i < 6; ++i) temporary += kLetters[random() % 62];
    const int fd = openat(dir_fd, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    struct stat info {};
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    close(fd);
  }
  errno = EEXIST;
  return -1;
}

// Writes `text` to a new file in the directory of `target` and renames it
// over `target`. The temporary file is gone again whatever happens.
bool ReplaceFile(const std::string& target, const std::string& text, mode_t mode,
                 const struct stat* old_info, std::string* why) {
  const int dir_fd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return FailWithErrno(why);
  const std::string name = FileNameOf(target);
  std::string temporary;
  const int fd = MakeLockedTemporary(dir_fd, target, temporary);
  if (fd < 0) {
    const int error = errno;
    close(dir_fd);
    errno = error;
    return FailWithErrno(why);
  }
  // The mode and owner are kept where the file system keeps them; one that
  // keeps none (vfat, exFAT, many FUSE and network mounts) refuses to change
  // them, and the save goes on without.
  (void)fchmod(fd, mode);
  if (old_info != nullptr && old_info->st_uid != geteuid()) {
    // Only root gets here with someone else's file; give it back to its owner.
    (void)fchown(fd, old_info->st_uid, old_info->st_gid);
  }
  bool ok = WriteAll(fd, text) && fsync(fd) == 0;
  ok = ok && renameat(dir_fd, temporary.c_str(), dir_fd, name.c_str()) == 0;
  const int error = errno;
  if (!ok) unlinkat(dir_fd, temporary.c_str(), 0);
  const bool closed = close(fd) == 0;
  // The rename itself lasts once the directory is on disk.
  if (ok) fsync(dir_fd);
  close(dir_fd);
  if (!ok) errno = error;
  if (!ok || !closed) return FailWithErrno(why);
  return true;
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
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
  std::string bytes;
  if (ReadWholeFile(path, bytes) != ReadResult::kRead) return {};
  return ReadFileValue(bytes, section, key);
}

std::string PerUserPlaceText(const std::string& file) {
  const std::string in_folder = std::string(kPerUserFolderName) + "/" + file;
  return "$XDG_CONFIG_HOME/" + in_folder + " (~/.config/" + in_folder + ")";
}

bool IsTooLarge(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         static_cast<std::size_t>(info.st_size) > platform::kMaxSettingsFileSize;
}

std::string ReadProblem(const std::string& path) {
  if (path.empty()) return {};
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? "" : std::strerror(errno);
  struct stat info {};
  std::string problem;
  if (fstat(fd, &info) != 0) {
    problem = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    problem = "it is a directory";
  } else if (!S_ISREG(info.st_mode)) {
    problem = "it is no regular file";
  } else if (static_cast<std::size_t>(info.st_size) > platform::kMaxSettingsFileSize) {
    problem = backends::common::kTooLargeToRead;
  }
  close(fd);
  return problem;
}

bool WriteProfileStringsToFile(const std::vector<platform::SettingWrite>& writes,
                               const std::string& path, const std::string& read_from,
                               std::string* why) {
  PosixDisk disk;
  std::string reason;
  if (SaveSettings(disk, writes, path, read_from, reason)) return true;
  if (why) *why = reason;
  return false;
}

bool WriteProfileStringToFile(const std::string& section, const std::string& key,
                              const std::string& value, const std::string& path) {
  return WriteProfileStringsToFile({{section, key, value}}, path);
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::optional<std::string> target = WriteTarget(path);
  if (!target) return;
  const std::string directory = DirectoryOf(*target);
  const std::string prefix = TemporaryPrefix(*target);
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  const int dir_fd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name, prefix)) continue;
    const int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    // No lock held: whoever wrote it is gone.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      unlinkat(dir_fd, name.c_str(), 0);
    }
    close(fd);
  }
  closedir(dir);
}

bool IsWritablePath(const std::string& path) { return access(path.c_str(), W_OK) == 0; }

SettingsFiles SettingsFilesFor(const std::string& path) { return SettingsFilesFor(path, IsWritablePath); }

SettingsFiles SettingsFilesFor(const std::string& path, const WritableProbe& is_writable,
                               bool installed) {
  PosixDisk disk(is_writable, installed);
  return ChooseSettingsFiles(disk, path, SettingsFileName(path, '/'));
}

bool IsInstalledCopy(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  std::string name = FileNameOf(path);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0) name.resize(name.size() - 4);
  if (name.empty() || directory == "/") return false;
  const std::string prefix = DirectoryOf(directory);
  const std::string share = (prefix == "/" ? "" : prefix) + "/share/";
  for (const std::string& laid_down :
       {share + "man/man6/" + name + ".6", share + "man/man6/" + name + ".6.gz",
        share + "applications/" + name + ".desktop"}) {
    if (Exists(laid_down)) return true;
  }
  return false;
}

PosixDisk::PosixDisk(WritableProbe is_writable, bool installed_copy)
    : is_writable_(std::move(is_writable)), installed_copy_(installed_copy) {}

std::string PosixDisk::PerUserFolder(std::string& why) {
  const std::string config_home = ConfigHome();
  if (config_home.empty()) {
    why = backends::common::kNoConfigHome;
    return {};
  }
  const std::string folder = config_home + "/" + kPerUserFolderName;
  // The folder, or the one a save can make it in; a missing home is not made up.
  for (const std::string& at : {folder, config_home, DirectoryOf(config_home)}) {
    if (IsDirectory(at)) {
      if (at != folder && !is_writable_(at)) {
        why = backends::common::PerUserFolderNotWritable(at);
        return {};
      }
      return folder;
    }
    if (Exists(at)) {
      why = at + " is no folder";
      return {};
    }
  }
  why = DirectoryOf(config_home) + " is missing";
  return {};
}

bool PosixDisk::CanReplace(const std::string& path) {
  const std::string target = WriteTarget(path).value_or(path);
  const std::string directory = DirectoryOf(target);
  return IsDirectory(directory) && is_writable_(directory) &&
         (!brizel::backends::settings::posix::Exists(target) || is_writable_(target));
}

bool PosixDisk::FolderExists(const std::string& folder) { return IsDirectory(folder); }

bool PosixDisk::CanMakeFilesIn(const std::string& folder) { return is_writable_(folder); }

bool PosixDisk::MakeFolder(const std::string& folder, std::string& why) {
  if (MakeDirectory(DirectoryOf(folder)) && MakeDirectory(folder)) return true;
  why = std::strerror(errno);
  return false;
}

bool PosixDisk::Exists(const std::string& path) { return brizel::backends::settings::posix::Exists(path); }

std::string PosixDisk::ReadProblem(const std::string& path) { return brizel::backends::settings::posix::ReadProblem(path); }

ReadResult PosixDisk::ReadFile(const std::string& path, std::string& bytes) {
  return ReadWholeFile(path, bytes);
}

bool PosixDisk::ReplaceFile(const std::string& path, const std::string& bytes, std::string& why) {
  const std::optional<std::string> target = WriteTarget(path);
  if (!target) return Fail(&why, std::strerror(ELOOP));
  struct stat info {};
  const bool existed = stat(target->c_str(), &info) == 0;
  if (existed && S_ISDIR(info.st_mode)) return Fail(&why, "it is a directory");
  if (existed && !S_ISREG(info.st_mode)) return Fail(&why, "it is no regular file");
  if (existed && IsTooLarge(*target)) return Fail(&why, "it is larger than 1 MiB");
  // A write-protected file stays as it is, though its directory would allow the rename.
  if (existed && access(target->c_str(), W_OK) != 0) return FailWithErrno(&why);
  const mode_t mode = existed ? (info.st_mode & 07777) : NewFileMode();
  return brizel::backends::settings::posix::ReplaceFile(*target, bytes, mode, existed ? &info : nullptr, &why);
}

void PosixDisk::RemoveStaleTemporaries(const std::string& path) {
  brizel::backends::settings::posix::RemoveStaleTemporaries(path);
}

bool PosixDisk::Claim(const std::string& path) { return claim_.Claim(path); }

bool PosixDisk::IsInstalledCopy(const std::string& path) {
  return installed_copy_ || brizel::backends::settings::posix::IsInstalledCopy(path);
}

SettingsOnDisk LinuxSettings(app::NoticeSink notices, WritableProbe is_writable) {
  return SettingsOnDisk(std::make_unique<PosixDisk>(std::move(is_writable)), std::move(notices));
}

}  // namespace brizel::backends::settings::posix
