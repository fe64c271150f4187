/*
 * Gives the settings code its access to the disk on Windows: it finds places, reads and replaces
 * files, and claims one for this process. New contents go to a temporary file in the target's
 * folder, which is then moved over the target, so the target is not written in place. The claim is
 * a named mutex held open while the Win32Disk lives. Paths arrive as UTF-8 and are widened for the
 * system calls.
 */
#include "backends/win32/win32_settings_file.h"

#include "backends/win32/windows_api.h"

#include <cstdint>
#include <memory>
#include <cwchar>
#include <utility>

#include "backends/common/settings_reasons.h"
#include "backends/win32/utf16.h"

namespace brizel::backends::win32 {
namespace {

// A bare name such as brizel.ini gives ".", the current folder, so that callers can put a
// separator and a name behind the result.
std::wstring DirectoryOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? L"." : path.substr(0, separator);
}

std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}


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
  // Without words from the system the code itself is given, as in "error 5".
  return words.empty() ? "error " + std::to_string(error) : Narrow(words);
}

// Gives 0 when the size cannot be read. The size comes in two 32-bit halves: high 1 and low 5 mean
// 4294967301 bytes.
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
  // Asked before opening, since CreateFileW with these flags refuses a folder with a mere "access
  // denied".
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a folder";
  // Attributes can be read without the right to the contents, so only a real open tells. The share
  // flags let other programs go on writing or replacing the file.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return Reason(error);
  }
  CloseHandle(file);
  if (SizeOf(path) > platform::kMaxSettingsFileSize) {
    return backends::common::kTooLargeToRead;
  }
  return {};
}

// Whether a new file can be made in `folder` (a probe that is gone again at once).
bool CanMakeFilesIn(const std::wstring& folder) {
  // The process number keeps the probes of two running programs apart, as CREATE_NEW fails on a
  // name in use.
  const std::wstring probe =
      folder + L"\\.brizel-probe-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

// For C:\x\brizel.ini this is ".brizel.ini.", to which MakeTemporary adds six letters or digits.
// SweepTemporaries searches for the same form, so the two must change together.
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
    // Only a taken name is worth another try; for other failures the error code is left for the
    // caller's GetLastError.
    if (GetLastError() != ERROR_FILE_EXISTS) return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

ULONGLONG Ticks(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void SweepTemporaries(const std::wstring& path) {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::wstring prefix = TemporaryPrefix(path);
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((DirectoryOf(path) + L"\\" + prefix + L"??????").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    // The question marks can also match fewer characters, and short 8.3 names are searched too, so
    // the length is checked again.
    if (name.size() != prefix.size() + 6 || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    // 30 seconds are 300000000 steps of 100 ns. A file written 5 seconds ago (50000000) stays, as
    // another program may be about to move it.
    if (Ticks(now) - Ticks(found.ftLastWriteTime) < kStaleAfter100ns) continue;
    DeleteFileW((DirectoryOf(path) + L"\\" + name).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::string AnsiCodePage::ToUtf8(std::string_view bytes) const {
  // MultiByteToWideChar treats a size of 0 as an error, so empty input returns here.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), length);
  return Narrow(text);
}

std::optional<std::string> AnsiCodePage::FromUtf8(std::string_view text) const {
  const std::wstring wide = Widen(std::string(text));
  if (wide.empty()) return std::string();
  // A character the code page lacks is refused, not replaced by a look-alike.
  const bool utf8 = GetACP() == CP_UTF8;
  BOOL used_default = FALSE;
  // For UTF-8 the system refuses both this flag and the pointer that reports a lacking character,
  // so they are passed as 0 and null.
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL* lacked = utf8 ? nullptr : &used_default;
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0, nullptr, lacked);
  if (length <= 0 || used_default) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, flags, wide.data(), size, bytes.data(), length, nullptr, lacked);
  if (used_default) return std::nullopt;
  return bytes;
}

Win32Disk::~Win32Disk() {
  // Closing the last handle removes the mutex, which lets another process claim the file.
  if (claim_) CloseHandle(claim_);
}

std::string PerUserPlaceText() {
  return std::string("%APPDATA%\\") + kPerUserFolderName + "\\";
}

std::string Win32Disk::PerUserFolder(std::string& why) {
  wchar_t appdata[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", appdata, MAX_PATH);
  // A length of MAX_PATH or more is the size that would have been needed, not text in the buffer.
  if (length == 0 || length >= MAX_PATH) {
    why = backends::common::kNoAppData;
    return {};
  }
  const std::wstring parent(appdata, length);
  const std::wstring folder = parent + L"\\" + Widen(kPerUserFolderName);
  if (Exists(Narrow(folder)) && !IsFolder(folder)) {
    why = Narrow(folder) + " is no folder";
    return {};
  }
  // The folder itself may be missing, as MakeFolder can make it; its parent must then exist,
  // because CreateDirectoryW makes only the last level of a path.
  if (!IsFolder(folder) && !IsFolder(parent)) {
    why = Narrow(parent) + " is missing";
    return {};
  }
  return Narrow(folder);
}

bool Win32Disk::CanReplace(const std::string& path) {
  const std::wstring file = Widen(path);
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (attributes & FILE_ATTRIBUTE_READONLY) return false;
    // A file that its permissions keep from this user is someone else's.
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a denial counts. Another failure, such as a file held open by another program, may pass
    // and does not rule out a later replacement.
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) return false;
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  // ReplaceFile makes its temporary in this folder, so a writable file alone is not enough.
  return CanMakeFilesIn(Narrow(DirectoryOf(file)));
}

bool Win32Disk::FolderExists(const std::string& folder) { return IsFolder(Widen(folder)); }

bool Win32Disk::CanMakeFilesIn(const std::string& folder) {
  const std::wstring wide = Widen(folder);
  const auto known = writable_folders_.find(wide);
  if (known != writable_folders_.end()) return known->second;
  // The prefix picks the free function; without it the method would call itself.
  return writable_folders_[wide] = win32::CanMakeFilesIn(wide);
}

bool Win32Disk::MakeFolder(const std::string& folder, std::string& why) {
  const std::wstring wide = Widen(folder);
  if (CreateDirectoryW(wide.c_str(), nullptr) || IsFolder(wide)) {
    // A folder asked about before it existed was remembered as not writable, so that answer is
    // dropped and the next question probes again.
    writable_folders_.erase(wide);
    return true;
  }
  why = Reason(GetLastError());
  return false;
}

bool Win32Disk::Exists(const std::string& path) {
  return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Win32Disk::ReadProblem(const std::string& path) {
  return win32::ReadProblem(Widen(path));
}

backends::settings::ReadResult Win32Disk::ReadFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const std::wstring file = Widen(path);
  if (IsFolder(file)) return backends::settings::ReadResult::kFailed;
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? backends::settings::ReadResult::kMissing
                                                                           : backends::settings::ReadResult::kFailed;
  }
  backends::settings::ReadResult result = backends::settings::ReadResult::kRead;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
      result = backends::settings::ReadResult::kFailed;
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
    // Checked while reading, as the file may grow meanwhile; bytes passes the limit by at most one
    // buffer before it is cleared below.
    if (bytes.size() > platform::kMaxSettingsFileSize) {
      result = backends::settings::ReadResult::kTooLarge;
      break;
    }
  }
  CloseHandle(handle);
  if (result != backends::settings::ReadResult::kRead) bytes.clear();
  return result;
}

bool Win32Disk::ReplaceFile(const std::string& path, const std::string& bytes, std::string& why) {
  const std::wstring target = Widen(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    why = "it is a folder";
    return false;
  }
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
    why = "it is read-only";
    return false;
  }
  std::wstring temporary;
  // Being in the target's folder keeps the later move a rename within one volume; without
  // MOVEFILE_COPY_ALLOWED a move to another volume would fail.
  const HANDLE copy = MakeTemporary(target, temporary);
  if (copy == INVALID_HANDLE_VALUE) {
    why = Reason(GetLastError());
    return false;
  }
  DWORD put = 0;
  bool ok = bytes.empty() || (WriteFile(copy, bytes.data(), static_cast<DWORD>(bytes.size()), &put,
                                        nullptr) &&
                              put == bytes.size());
  // The data must reach the disk before the name changes, or a power cut could leave the target's
  // name on unwritten contents.
  ok = ok && FlushFileBuffers(copy);
  // Read before CloseHandle, which may set another error.
  DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  // The handle was opened with no sharing, so the move would fail while it is open.
  CloseHandle(copy);
  if (ok && !MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    error = GetLastError();
  }
  if (ok) return true;
  DeleteFileW(temporary.c_str());
  why = Reason(error);
  return false;
}

void Win32Disk::RemoveStaleTemporaries(const std::string& path) { SweepTemporaries(Widen(path)); }

bool Win32Disk::Claim(const std::string& path) {
  if (claim_) return true;
  // A mutex named for the file's full path, without regard to case (as the
  // file system names it): the system frees it when the process ends.
  const std::wstring file = Widen(path);
  wchar_t full[MAX_PATH * 2] = {};
  const DWORD length = GetFullPathNameW(file.c_str(), MAX_PATH * 2, full, nullptr);
  std::wstring name = length > 0 && length < MAX_PATH * 2 ? std::wstring(full, length) : file;
  CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
  // The path is folded into 64 bits, as a mutex name has a limited length and may hold no
  // backslash after its prefix. Being in lower case, C:\Brizel.ini and c:\brizel.INI give the same
  // number.
  std::uint64_t hash = 14695981039346656037ull;
  for (wchar_t c : name) hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
  wchar_t mutex_name[64];
  swprintf(mutex_name, 64, L"Local\\brizel-settings-%016llx", static_cast<unsigned long long>(hash));
  // Set before the outcome is known: after a refused claim, Win32Notices::Tell needs the name to
  // find the first program's window.
  claim_name_ = mutex_name;
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutex_name);
  if (!mutex) return true;  // no claim can be made: run as without one
  // CreateMutexW also succeeds on an existing mutex, and only the last error tells, so it must be
  // read before another call changes it. What counts is that the name exists, not who owns the
  // mutex.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // Kept open, this handle would hold the name even after the first program has ended.
    CloseHandle(mutex);
    return false;
  }
  claim_ = mutex;
  return true;
}

backends::settings::SettingsOnDisk WindowsSettings(app::NoticeSink notices) {
  // Win32Platform casts Disk() to Win32Disk to reach claim_name, which relies on this being the
  // type made here.
  return backends::settings::SettingsOnDisk(std::make_unique<Win32Disk>(), std::move(notices));
}

}  // namespace brizel::backends::win32
