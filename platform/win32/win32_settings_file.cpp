/*
 * Reads and saves settings through the profile API. Read and Write both start in Prepare, which
 * widens the path, sweeps old temporaries on the first touch and turns oversized files away. Write
 * then fills a temporary in the same directory, applies the writes to it and renames it over the
 * file; a failure on the way deletes the temporary and returns without telling the caller.
 */
#include "platform/win32/win32_settings_file.h"

#include "platform/win32/windows_api.h"

#include <cstdio>

#include "platform/win32/utf16.h"

namespace brizel::platform::win32 {
namespace {

// What one profile read can hold: 510 characters and the terminating NUL.
constexpr DWORD kProfileBufferSize = kMaxSettingLength + 1;

// A bare file name gives ".", so callers can always append a backslash and a name.
std::wstring DirectoryOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? L"." : path.substr(0, separator);
}

// "C:\Fan\a.ini" gives ".a.ini.". MakeTemporary and the sweep both build on this, so a change here
// keeps them matched.
std::wstring TemporaryPrefix(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return L"." + (separator == std::wstring::npos ? path : path.substr(separator + 1)) + L".";
}

// A file whose attributes can't be read, such as one not yet created, passes as small enough, so a
// first save can go ahead.
bool IsTooLarge(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  const ULONGLONG size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return size > kMaxSettingsFileBytes;
}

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
      // The letter comes from the high bits because the low bits of such a generator repeat in
      // short cycles.
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      temporary += kLetters[(seed >> 33) % 62];
    }
    // CREATE_NEW fails on a taken name instead of opening it, which leads to another try. Share
    // mode 0 keeps others from opening the file until the handle is closed.
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    // Another error, such as a missing directory, would meet every name alike, so it ends the
    // search.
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
    // A successful read of zero bytes is the end of the file.
    if (!ok || got == 0) break;
    if (!WriteFile(to, buffer, got, &put, nullptr) || put != got) {
      ok = false;
      break;
    }
  }
  CloseHandle(from);
  return ok && FlushFileBuffers(to);
}

// Joins the halves into one count of 100 ns units, the unit of kStaleAfter100ns.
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
    // Wildcards can also match shorter names or a file's short alias, so the length is checked
    // again: the prefix plus exactly six characters.
    if (name.size() != prefix.size() + 6 || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (Ticks(now) - Ticks(found.ftLastWriteTime) < kStaleAfter100ns) continue;
    DeleteFileW((DirectoryOf(path) + L"\\" + name).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

bool SettingsFile::Prepare(const std::string& path, std::wstring& wide_path) {
  wide_path = Widen(path);
  // insert reports true only for a path not seen before, so the sweep runs once per path and
  // object.
  if (swept_.insert(wide_path).second) RemoveStaleTemporaries(wide_path);
  if (!IsTooLarge(wide_path)) return true;
  if (reported_.insert(wide_path).second) {
    std::fprintf(stderr, "brizel: %s is larger than 1 MiB, so it is no settings file; "
                 "running on the defaults and leaving it as it is\n", path.c_str());
    std::fflush(stderr);
  }
  return false;
}

std::string SettingsFile::Read(const std::string& section, const std::string& key,
                               const std::string& path) {
  std::wstring wide_path;
  if (!Prepare(path, wide_path)) return {};
  wchar_t buffer[kProfileBufferSize + 1] = {};
  // The null default makes a missing key read as empty, just like an empty value. Longer values
  // are cut to kMaxSettingLength characters.
  const DWORD length = GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), nullptr,
                                                buffer, kProfileBufferSize, wide_path.c_str());
  return Narrow(buffer, static_cast<int>(length));
}

void SettingsFile::Write(const std::vector<SettingWrite>& writes, const std::string& path) {
  std::wstring wide_path;
  if (writes.empty() || !Prepare(path, wide_path)) return;
  // A read-only file stays as it is, as the profile API would leave it.
  const DWORD attributes = GetFileAttributesW(wide_path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return;

  std::wstring temporary;
  const HANDLE copy = MakeTemporary(wide_path, temporary);
  if (copy == INVALID_HANDLE_VALUE) return;
  // With no file yet, the empty temporary is the starting point.
  bool ok = !exists || CopyInto(wide_path, copy);
  // The profile calls open the temporary by name, which the unshared handle would block, so it is
  // closed first.
  CloseHandle(copy);
  for (const SettingWrite& w : writes) {
    if (!ok) break;
    ok = WritePrivateProfileStringW(Widen(w.section).c_str(), Widen(w.key).c_str(),
                                    Widen(w.value).c_str(), temporary.c_str()) != 0;
  }
  // The system may hold the file in a cache of its own; make it write it out
  // (this call always reports failure).
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, temporary.c_str());
  // Source and target share a directory, so this is a rename within one volume. It comes after the
  // flush, so that cached writes are in the file being moved.
  ok = ok && MoveFileExW(temporary.c_str(), wide_path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) DeleteFileW(temporary.c_str());
}

}  // namespace brizel::platform::win32
