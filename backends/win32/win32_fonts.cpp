/*
 * Creates GDI fonts by face name and pixel height, replacing a missing Japanese face with an
 * installed one. CreateFaceFont asks JapaneseStandIn for the face, which searches a list of faces
 * enumerated on first use. That list and the system's dpi are kept for the life of the process, so
 * later changes to either go unseen.
 */
#include "backends/win32/win32_fonts.h"

#include <algorithm>
#include <vector>

namespace brizel::backends::win32 {
namespace {

// The faces that have the Japanese character set, read once.
const std::vector<std::wstring>& JapaneseFaces() {
  static const std::vector<std::wstring> faces = [] {
    std::vector<std::wstring> found;
    LOGFONTW wanted{};
    wanted.lfCharSet = SHIFTJIS_CHARSET;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) -> int {
          // '@' names the same face set for vertical writing.
          if (font->lfFaceName[0] != L'@') {
            // The lambda must capture nothing to serve as a Win32 callback, so the list comes in
            // through the LPARAM.
            reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(font->lfFaceName);
          }
          // Any nonzero value continues the enumeration.
          return 1;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
  }();
  return faces;
}

// Compares the whole name, case included.
bool Installed(const std::wstring& face) {
  const std::vector<std::wstring>& faces = JapaneseFaces();
  return std::find(faces.begin(), faces.end(), face) != faces.end();
}

}  // namespace

std::wstring JapaneseStandIn(const std::wstring& family) {
  if (Installed(family)) return family;
  // The style is judged by the name alone, in either script: a missing "MS Mincho" tries the
  // Mincho list, a missing "Meiryo" the Gothic one.
  const bool mincho = family.find(L"明朝") != std::wstring::npos ||
                      family.find(L"Mincho") != std::wstring::npos;
  static const std::vector<const wchar_t*> kMinchos = {L"ＭＳ Ｐ明朝", L"MS PMincho", L"Yu Mincho",
                                            L"Noto Serif CJK JP", L"Source Han Serif JP",
                                            L"IPAexMincho", L"IPAPMincho", L"IPAMincho"};
  static const std::vector<const wchar_t*> kGothics = {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic",
                                            L"ＭＳ Ｐゴシック", L"MS PGothic", L"Noto Sans CJK JP",
                                            L"Source Han Sans JP", L"IPAexGothic", L"IPAPGothic",
                                            L"IPAGothic"};
  // The lists are in order of preference; the first installed face wins.
  for (const wchar_t* face : mincho ? kMinchos : kGothics) {
    if (Installed(face)) return face;
  }
  // A face made for Japanese by its name, before the mapper's choice, which
  // may be a Chinese face with other forms of the same characters.
  for (const std::wstring& face : JapaneseFaces()) {
    if (face.find(L" JP") != std::wstring::npos) return face;
  }
  return family;
}

HFONT CreateFaceFont(const std::wstring& family, int pixel_height, bool bold, bool japanese) {
  const std::wstring face = japanese ? JapaneseStandIn(family) : family;
  // The minus sign makes GDI take the height as the character's rather than the cell's. The caller
  // owns the font and deletes it.
  return CreateFontW(-pixel_height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     japanese ? SHIFTJIS_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     face.c_str());
}

int SystemDpi() {
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    // Falls back to 96, which also keeps callers that divide by the result from dividing by zero.
    const int d = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return d > 0 ? d : 96;
  }();
  return dpi;
}

}  // namespace brizel::backends::win32
