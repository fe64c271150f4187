/*
 * Converts text between UTF-8 and UTF-16 by calling the Win32 converter twice: once to measure,
 * once to fill a string of that size.
 */
#include "backends/win32/utf16.h"

#include "backends/win32/windows_api.h"

namespace brizel::backends::win32 {

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The explicit size keeps a terminator out of the count: the two bytes of "é" give a length of
  // 1.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(const wchar_t* utf16, int length) {
  // A length of -1, which Win32 would read as "null-terminated", gives an empty string here.
  if (length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, utf16, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16, length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

std::string Narrow(const std::wstring& utf16) {
  return Narrow(utf16.data(), static_cast<int>(utf16.size()));
}

}  // namespace brizel::backends::win32
