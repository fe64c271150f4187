// Fonts by face and size. A face that is not installed is stood in for by
// the system's font mapper; asked with the Japanese character set, it picks a
// face that has the Japanese glyphs, as a fresh Wine prefix with the host's
// CJK fonts does too.
#pragma once

#include <string>

#include "platform/win32/windows_api.h"

namespace brizel::platform::win32 {

// `pixel_height` is the character height (the em), not the cell's.
HFONT CreateFaceFont(const std::wstring& family, int pixel_height, bool bold, bool japanese);

}  // namespace brizel::platform::win32
