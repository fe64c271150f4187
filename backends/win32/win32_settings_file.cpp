#include "backends/win32/win32_settings_file.h"

#include "backends/win32/windows_api.h"

#include <cstdint>
#include <cwchar>
#include <utility>

#include "backends/common/settings_reasons.h"
#include "backends/win32/utf16.h"

namespace brizel::platform::win32 {
namespace {

// What one profile read can hold: 510 characters and the terminating NUL.
constexpr DWORD kProfileBufferSize = kMaxSettingLength + 1;
constexpr ULONGLONG kMaxFileSize = kMaxSettingsFileSize;

std::wstring DirectoryOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? L"." : path.substr(0, separator);
}

std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The system's words for an error code, on one line.
std::string Reason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = length ? std::wstring(text, length) : L"";
  if (text) LocalFree(text);
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ' ||
                            words.back() == L'.')) {
    words.pop_back();
  }
  return words.empty() ? "error " + std::to_string(error) : Narrow(words);
}

ULONGLONG SizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Why the file cannot be read, in a few words; empty when it can, or when
// there is none.
std::string ReadProblem(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a folder";
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return Reason(error);
  }
  CloseHandle(file);
  if (SizeOf(path) > kMaxFileSize) {
    return backend::kTooLargeToRead;
  }
  return {};
}

// Whether a new file can be made in `folder` (a probe that is gone again at once).
bool CanMakeFilesIn(const std::wstring& folder) {
  const std::wstring probe =
      folder + L"\\.brizel-probe-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// "%APPDATA%\Brizel", made when it is missing; empty without APPDATA.
std::wstring PerUserFolder() {
  wchar_t appdata[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", appdata, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  const std::wstring folder = std::wstring(appdata, length) + L"\\Brizel";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::wstring TemporaryPrefix(const std::wstring& path) { return L"." + FileNameOf(path) + L"."; }

// Temporaries older than this are left from a killed program; a running one
// writes its own within milliseconds.
constexpr ULONGLONG kStaleAfter100ns = 30ull * 10'000'000;

// A new file beside `path` named for it, open for writing.
HANDLE MakeTemporary(const std::wstring& path, std::wstring& temporary) {
  static constexpr wchar_t kLetters[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  ULONGLONG seed = GetTickCount64() * 2654435761u ^ GetCurrentProcessId();
  for (int attempt = 0; attempt < 20; ++attempt) {
    temporary = DirectoryOf(path) + L"\\" + TemporaryPrefix(path);
    for (int i = 0; i < 6; ++i) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      temporary += kLetters[(seed >> 33) % 62];
    }
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    if (GetLastError() != ERROR_FILE_EXISTS) return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

// Copies the file at `path` into the open file `to`.
bool CopyInto(const std::wstring& path, HANDLE to) {
  const HANDLE from = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (from == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  char buffer[65536];
  for (;;) {
    DWORD got = 0, put = 0;
    if (!ReadFile(from, buffer, sizeof buffer, &got, nullptr)) ok = false;
    if (!ok || got == 0) break;
    if (!WriteFile(to, buffer, got, &put, nullptr) || put != got) {
      ok = false;
      break;
    }
  }
  CloseHandle(from);
  return ok && FlushFileBuffers(to);
}

ULONGLONG Ticks(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void RemoveStaleTemporaries(const std::wstring& path) {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::wstring prefix = TemporaryPrefix(path);
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((DirectoryOf(path) + L"\\" + prefix + L"??????").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name.size() != prefix.size() + 6 || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (Ticks(now) - Ticks(found.ftLastWriteTime) < kStaleAfter100ns) continue;
    DeleteFileW((DirectoryOf(path) + L"\\" + name).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

SettingsFile::SettingsFile(Report report) : report_(std::move(report)) {}

SettingsFile::~SettingsFile() {
  if (claim_) CloseHandle(claim_);
}

bool SettingsFile::FolderCanBeWritten(const std::wstring& folder) {
  const auto known = writable_folders_.find(folder);
  if (known != writable_folders_.end()) return known->second;
  return writable_folders_[folder] = CanMakeFilesIn(folder);
}

SettingsFile::Files SettingsFile::Prepare(const std::string& path) {
  const std::wstring beside = Widen(path);
  Files files;
  files.read = files.write = beside;
  const std::wstring folder = PerUserFolder();
  const std::wstring per_user = folder.empty() ? L"" : folder + L"\\" + FileNameOf(beside);
  const DWORD attributes = GetFileAttributesW(beside.c_str());
  const bool read_only = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  if (!per_user.empty() && Exists(per_user)) {
    files.read = files.write = per_user;
  } else if (!per_user.empty() && (read_only || !FolderCanBeWritten(DirectoryOf(beside)))) {
    files.read = Exists(beside) ? beside : per_user;
    files.write = per_user;
  }
  if (swept_.insert(files.write).second) RemoveStaleTemporaries(files.write);
  files.read_problem = ReadProblem(files.read);
  if (!files.read_problem.empty() && reported_.insert(files.read).second) {
    report_(ReadFailedText(Narrow(files.read), files.read_problem));
  }
  return files;
}

std::string SettingsFile::Read(const std::string& section, const std::string& key,
                               const std::string& path) {
  const Files files = Prepare(path);
  if (!files.read_problem.empty()) return {};
  wchar_t buffer[kProfileBufferSize + 1] = {};
  const DWORD length = GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), nullptr,
                                                buffer, kProfileBufferSize, files.read.c_str());
  return Narrow(buffer, static_cast<int>(length));
}

bool SettingsFile::Write(const std::vector<SettingWrite>& writes, const std::string& path) {
  if (writes.empty()) return true;
  const Files files = Prepare(path);
  const std::wstring& target = files.write;
  // Each failure once a run: the start-up's saves and the exit's fail alike.
  auto fail = [&](const std::string& why) {
    const Notice notice = SaveFailedText(Narrow(target), why);
    if (reported_saves_.insert(notice.file + '\n' + notice.why).second) report_(notice);
    return false;
  };
  // A file to start from that cannot be read (a folder, too large) is left alone.
  if (!files.read_problem.empty() && files.read == target) return fail(files.read_problem);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return fail("it is a folder");
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return fail("it is read-only");

  if (target != Widen(path)) CreateDirectoryW(DirectoryOf(target).c_str(), nullptr);
  std::wstring temporary;
  const HANDLE copy = MakeTemporary(target, temporary);
  if (copy == INVALID_HANDLE_VALUE) return fail(Reason(GetLastError()));
  const bool start_from = Exists(files.read) && files.read_problem.empty();
  bool ok = !start_from || CopyInto(files.read, copy);
  DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  CloseHandle(copy);
  for (const SettingWrite& w : writes) {
    if (!ok) break;
    ok = WritePrivateProfileStringW(Widen(w.section).c_str(), Widen(w.key).c_str(),
                                    Widen(w.value).c_str(), temporary.c_str()) != 0;
    if (!ok) error = GetLastError();
  }
  // The system may hold the file in a cache of its own; make it write it out
  // (this call always reports failure).
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, temporary.c_str());
  std::string why = ok ? "" : Reason(error);
  if (ok && SizeOf(temporary) > kMaxFileSize) {
    ok = false;
    why = backend::kWouldGrowTooLarge;
  }
  if (ok && !MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    why = Reason(GetLastError());
  }
  if (ok) return true;
  DeleteFileW(temporary.c_str());
  return fail(why);
}

bool SettingsFile::Claim(const std::string& path) {
  const Files files = Prepare(path);
  if (claim_) return true;
  // A mutex named for the file's full path, without regard to case (as the
  // file system names it): the system frees it when the process ends.
  wchar_t full[MAX_PATH * 2] = {};
  const DWORD length = GetFullPathNameW(files.write.c_str(), MAX_PATH * 2, full, nullptr);
  std::wstring name = length > 0 && length < MAX_PATH * 2 ? std::wstring(full, length) : files.write;
  CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
  std::uint64_t hash = 14695981039346656037ull;
  for (wchar_t c : name) hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
  wchar_t mutex_name[64];
  swprintf(mutex_name, 64, L"Local\\brizel-settings-%016llx", static_cast<unsigned long long>(hash));
  claim_name_ = mutex_name;
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutex_name);
  if (!mutex) return true;  // no claim can be made: run as without one
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    report_(AlreadyRunningText(Narrow(files.write)));
    return false;
  }
  claim_ = mutex;
  return true;
}

}  // namespace brizel::platform::win32
