/*
 * Turns a program's settings path into the file really read or written, then reads, edits and
 * replaces it through a SettingsDisk. Reads, writes and claims first go through Prepare, which
 * chooses the places and tells of trouble; a write then passes through Save to SaveSettings, which
 * works on whole byte strings. The sets of swept files and told notices are the only state kept
 * here between calls, so the places are chosen afresh each time.
 */
#include "backends/settings/settings_on_disk.h"

#include <utility>

#include "backends/common/settings_reasons.h"
#include "backends/settings/settings_notices.h"

namespace brizel::backends::settings {

// '/' counts as a separator beside the given one: with '\\', "C:\a/b.ini" gives "b.ini". A path
// that ends in a separator has no name left and gets the default.
std::string SettingsFileName(const std::string& path, char separator) {
  const std::size_t slash = path.find_last_of(std::string{separator, '/'});
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.empty() ? "brizel.ini" : name;
}

std::string KnownSettingsPath(const platform::Environment& program, const std::string& path) {
  if (program.ExeName().empty() && path == program.FileBesideExe(".ini")) return {};
  return path;
}

SettingsOnDisk::SettingsOnDisk(std::unique_ptr<SettingsDisk> disk, app::NoticeSink notices)
    : disk_(std::move(disk)), notices_(std::move(notices)) {}

void SettingsOnDisk::Notice(const app::Notice& notice) { notices_(notice); }

// The reason is part of the key, so the same file failing for a different reason is told again.
void SettingsOnDisk::NoticeOnce(const app::Notice& notice) {
  const std::string key = std::to_string(static_cast<int>(notice.text)) + '\n' + notice.file + '\n' + notice.why;
  if (reported_.insert(key).second) Notice(notice);
}

SettingsFiles SettingsOnDisk::Prepare(const std::string& path) {
  SettingsFiles files =
      ChooseSettingsFiles(*disk_, path, SettingsFileName(path, disk_->Separator()));
  if (path.empty() && !files.write.empty()) NoticeOnce(ProgramPathUnknownText(files.write));
  if (!files.write.empty() && swept_.insert(files.write).second) {
    disk_->RemoveStaleTemporaries(files.write);
  }
  if (const std::string why = files.read.empty() ? "" : disk_->ReadProblem(files.read); !why.empty()) {
    NoticeOnce(ReadFailedText(files.read, why));
  }
  return files;
}

std::string SettingsOnDisk::Read(const std::string& section, const std::string& key,
                                 const std::string& path) {
  const SettingsFiles files = Prepare(path);
  std::string bytes;
  // Missing, unreadable and too large all come back as an empty value; the caller cannot tell them
  // apart.
  if (files.read.empty() || disk_->ReadFile(files.read, bytes) != ReadResult::kRead) return {};
  return ReadFileValue(bytes, section, key, disk_->Code());
}

bool SaveSettings(SettingsDisk& disk, const std::vector<platform::SettingWrite>& writes,
                  const std::string& write, const std::string& read_from, std::string& why,
                  const std::string& folder_to_make) {
  const std::string& source = read_from.empty() ? write : read_from;
  std::string old_bytes;
  const ReadResult read = disk.ReadFile(source, old_bytes);
  // Named when it is another file than the one written.
  const std::string which = source == write ? "" : " (" + source + ")";
  // A missing source is not a failure: it goes on to the edit below, so a first save can create
  // the file.
  if (read == ReadResult::kFailed) {
    why = disk.ReadProblem(source) + which;
    return false;
  }
  if (read == ReadResult::kTooLarge) {
    why = "it is larger than 1 MiB" + which;
    return false;
  }
  const std::optional<std::string> new_bytes = WriteFileValues(old_bytes, writes, disk.Code());
  if (!new_bytes) {
    why = "a name or value that the file cannot hold";
    return false;
  }
  if (new_bytes->size() > platform::kMaxSettingsFileSize) {
    why = backends::common::kWouldGrowTooLarge;
    return false;
  }
  // Equal bytes are enough to skip only when the source is the target and exists; a save moving
  // from the file beside the program to the per-user one must still create the latter.
  if (read == ReadResult::kRead && source == write && *new_bytes == old_bytes) return true;
  // The per-user folder comes into being with the first save that goes there.
  if (!folder_to_make.empty() && !disk.MakeFolder(folder_to_make, why)) {
    why = backends::common::PerUserFolderNotMade(folder_to_make, why);
    return false;
  }
  return disk.ReplaceFile(write, *new_bytes, why);
}

bool SettingsOnDisk::Save(const std::vector<platform::SettingWrite>& writes,
                          const SettingsFiles& files, std::string& why) {
  // A file beside the program that cannot be read is left alone: the save
  // to the per-user file starts from what is there.
  std::string read_from;
  // Left empty, read_from makes SaveSettings start from files.write, and a failed read there does
  // fail the save.
  if (files.read != files.write && disk_->ReadProblem(files.read).empty()) read_from = files.read;
  return SaveSettings(*disk_, writes, files.write, read_from, why, files.per_user_folder);
}

bool SettingsOnDisk::Write(const std::vector<platform::SettingWrite>& writes,
                           const std::string& path) {
  const SettingsFiles files = Prepare(path);
  // This reason stands alone when there is no file to try; otherwise a failing Save puts its own
  // in its place, and the other place is appended.
  std::string why = files.why_no_per_user;
  if (!files.write.empty()) {
    if (Save(writes, files, why)) return true;
    // Every place tried, and why.
    if (!files.why_no_per_user.empty()) {
      why += "; " + backends::common::NoPerUserFile(files.why_no_per_user);
    } else if (files.write != path && !path.empty() && !disk_->IsInstalledCopy(path)) {
      why += "; " + backends::common::BesideNotReplaceable(path);
    }
  }
  const std::string file =
      !files.write.empty() ? files.write : !path.empty() ? path : SettingsFileName(path, '/');
  NoticeOnce(SaveFailedText(file, why));
  return false;
}

bool SettingsOnDisk::Claim(const std::string& path) {
  const SettingsFiles files = Prepare(path);
  // The claim is on the file saves go to, so two copies in unwritable folders that share one
  // per-user file exclude each other.
  const std::string file = files.write.empty() ? path : files.write;
  if (file.empty() || disk_->Claim(file)) return true;
  Notice(AlreadyRunningText(file));
  return false;
}

}  // namespace brizel::backends::settings
