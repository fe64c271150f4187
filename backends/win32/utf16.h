// UTF-8 (Brizel's own text) to and from UTF-16 (the wide-character Win32 calls).
#pragma once

#include <string>

namespace brizel::backends::win32 {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);
std::string Narrow(const wchar_t* utf16, int length);

}  // namespace brizel::backends::win32
