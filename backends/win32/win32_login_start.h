// The fan's start with the Windows session: its value, named for the program,
// under the user's own Run key (HKCU\Software\Microsoft\Windows\CurrentVersion\Run),
// which starts this very copy of brizel.exe.
#pragma once

#include "backends/win32/windows_api.h"

#include <string>

namespace brizel::backends::win32 {

bool RunValueExists();

// Writes the value for `program` (quoted) or removes it. False, with the
// system's error code in `error`, when it could not be.
bool SetRunValue(bool start, const std::wstring& program, DWORD* error);

}  // namespace brizel::backends::win32
