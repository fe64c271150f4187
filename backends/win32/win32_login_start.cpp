/*
 * Reads, writes and removes the program's value under the current user's Run key. Both functions
 * open the registry afresh on each call, so no state is kept between them.
 */
#include "backends/win32/win32_login_start.h"

#include "backends/win32/utf16.h"
#include "platform/identity.h"

namespace brizel::backends::win32 {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring ValueName() { return Widen(platform::kAppName); }

}  // namespace

bool RunValueExists() {
  // Asks for no data, only whether a string value exists; a value of another type counts as
  // absent.
  return RegGetValueW(HKEY_CURRENT_USER, kRunKey, ValueName().c_str(), RRF_RT_REG_SZ, nullptr,
                      nullptr, nullptr) == ERROR_SUCCESS;
}

bool SetRunValue(bool start, const std::wstring& program, DWORD* error) {
  HKEY key = nullptr;
  // Starting creates the key if it is missing; removing only opens it, so a removal never leaves a
  // new key behind.
  LONG result = start ? RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE,
                                        nullptr, &key, nullptr)
                      : RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key);
  if (!start && result == ERROR_FILE_NOT_FOUND) return true;  // no key, no value
  if (result == ERROR_SUCCESS) {
    if (start) {
      // Quoted: a folder with spaces (Program Files) is not split.
      const std::wstring command = L"\"" + program + L"\"";
      // The size is in bytes and includes the terminator: a command of 10 characters is stored as
      // 22 bytes.
      result = RegSetValueExW(key, ValueName().c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(command.c_str()),
                              static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    } else {
      result = RegDeleteValueW(key, ValueName().c_str());
      // A value already gone counts as removed, so removing twice succeeds.
      if (result == ERROR_FILE_NOT_FOUND) result = ERROR_SUCCESS;
    }
    RegCloseKey(key);
  }
  *error = static_cast<DWORD>(result);
  return result == ERROR_SUCCESS;
}

}  // namespace brizel::backends::win32
