/*
 * Makes a GDI font that the caller owns and frees with DeleteObject.
 */
#include "platform/win32/win32_fonts.h"

namespace brizel::platform::win32 {

HFONT CreateFaceFont(const std::wstring& family, int pixel_height, bool bold, bool japanese) {
  // The minus sign makes GDI match the character height; a positive value would mean cell height.
  return CreateFontW(-pixel_height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     japanese ? SHIFTJIS_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     family.c_str());
}

}  // namespace brizel::platform::win32
