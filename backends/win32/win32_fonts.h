// Fonts by face and size. A Japanese face that is not installed is stood in
// for by an installed Japanese face (on a fresh Wine prefix, one of the
// host's CJK fonts in its Japanese forms); any other missing face is left to
// the system's font mapper.
#pragma once

#include <string>

#include "backends/win32/windows_api.h"

namespace brizel::backends::win32 {

// `pixel_height` is the character height (the em), not the cell's.
HFONT CreateFaceFont(const std::wstring& family, int pixel_height, bool bold, bool japanese);

// The installed face that stands in for the Japanese face `family`: itself
// when installed, else a Mincho for a Mincho, a Gothic for anything else,
// else `family` for the font mapper to resolve.
std::wstring JapaneseStandIn(const std::wstring& family);

// The system's dots per inch, which its metrics and fonts are measured at
// (96 at 100 %), as read at the program's start.
int SystemDpi();

}  // namespace brizel::backends::win32
