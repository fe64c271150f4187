// The fan's colours (0x00RRGGBB) as GDI takes them.
#pragma once

#include "backends/win32/windows_api.h"

#include "platform/window.h"

namespace brizel::backends::win32 {

inline COLORREF ToColorRef(platform::Rgb rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace brizel::backends::win32
