/*
 * Read, Write and Claim each begin with Prepare, which turns the caller's path into one file to
 * read and one to write, so all three settle on their files in the same way. The two sets last as
 * long as the object and hold back repeated sweeps and notices.
 */
#include "backends/ini/settings_on_disk.h"

#include <utility>

namespace brizel::ini {

SettingsOnDisk::SettingsOnDisk(platform::NoticeSink notices, WritableProbe is_writable)
    : notices_(std::move(notices)), is_writable_(std::move(is_writable)) {}

void SettingsOnDisk::Notice(const platform::Notice& notice) { notices_(notice); }

SettingsFiles SettingsOnDisk::Prepare(const std::string& path) {
  SettingsFiles files = SettingsFilesFor(path, is_writable_, IsInstalledCopy(path));
  if (!files.write.empty() && swept_.insert(files.write).second) RemoveStaleTemporaries(files.write);
  // The file is tested on every call, but enters the set only once it has a problem, so one that
  // becomes unreadable later is still named.
  if (const std::string why = ReadProblem(files.read);
      !why.empty() && reported_.insert(files.read).second) {
    Notice(platform::ReadFailedText(files.read, why));
  }
  return files;
}

std::string SettingsOnDisk::Read(const std::string& section, const std::string& key,
                                const std::string& path) {
  const SettingsFiles files = Prepare(path);
  return files.read.empty() ? std::string() : GetProfileStringFromFile(section, key, files.read);
}

bool SettingsOnDisk::Write(const std::vector<platform::SettingWrite>& writes,
                          const std::string& path) {
  const SettingsFiles files = Prepare(path);
  // A file beside the program that cannot be read is left alone: the save
  // to the per-user file starts afresh.
  std::string read_from;
  // Stays empty when both names are the same file.
  if (files.read != files.write) read_from = ReadProblem(files.read).empty() ? files.read : files.write;
  std::string why;
  if (WriteProfileStringsToFile(writes, files.write, read_from, &why)) return true;
  // Each failure once a run: the start-up's saves and the exit's fail alike.
  const platform::Notice notice = platform::SaveFailedText(files.write.empty() ? path : files.write, why);
  // The reason is part of the key: the same file failing for a new reason is named again.
  if (reported_.insert(notice.file + '\n' + notice.why).second) Notice(notice);
  return false;
}

bool SettingsOnDisk::Claim(const std::string& path) {
  const SettingsFiles files = Prepare(path);
  const std::string file = files.write.empty() ? path : files.write;
  if (claim_.Claim(file)) return true;
  Notice(platform::AlreadyRunningText(file));
  return false;
}

}  // namespace brizel::ini
