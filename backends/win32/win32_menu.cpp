#include "backends/win32/win32_menu.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backends/common/menu_walk.h"
#include "platform/screen_scale.h"
#include "backends/win32/utf16.h"
#include "backends/win32/win32_fonts.h"

namespace brizel::backends::win32 {
namespace {

// The Japanese user-interface face of the classic systems; where it is
// missing the font mapper gives another face with the Japanese glyphs.
const wchar_t kMenuFace[] = L"ＭＳ Ｐゴシック";

// Space around a caption, in pixels: before it the check mark's column,
// after it room for the submenu arrow the system draws itself.
constexpr int kTextGap = 4;

// A separator's height at 1x, as the system's own.
constexpr int kSeparatorHeight = 9;

// One drawn item: its caption, kept while the menu is open.
struct DrawnItem {
  std::wstring caption;
  bool separator = false;
};

// The system's metrics are for its own dots per inch: a size of the menu at
// scale k is the system's size at 96 dpi, k times over.
int AtScale(int system_pixels, int scale) { return MulDiv(system_pixels, 96 * scale, SystemDpi()); }

struct BuiltMenu {
  std::vector<int> ids;  // command ids are positions in `ids` + 1 (0: nothing chosen)
  std::vector<std::unique_ptr<DrawnItem>> items;
};

// Builds the popup menu: owner-drawn items, submenus stacked as the walk
// enters them and put into their parent item when it leaves them.
class Win32MenuBuilder final : public backends::common::MenuBuilder {
 public:
  explicit Win32MenuBuilder(BuiltMenu& built) : built_(built), open_{CreatePopupMenu()} {}
  HMENU menu() const { return open_.front(); }

  void Separator() override {
    // Drawn here too, so that it is as tall as the items at every scale.
    auto drawn = std::make_unique<DrawnItem>();
    drawn->separator = true;
    AppendMenuW(open_.back(), MF_SEPARATOR | MF_OWNERDRAW, 0,
                reinterpret_cast<LPCWSTR>(drawn.get()));
    built_.items.push_back(std::move(drawn));
  }
  void Item(const platform::MenuNode& item) override {
    built_.ids.push_back(item.id);
    Insert(item, static_cast<UINT>(built_.ids.size()), nullptr);
  }
  void BeginSubmenu(const platform::MenuNode&) override { open_.push_back(CreatePopupMenu()); }
  void EndSubmenu(const platform::MenuNode& item) override {
    HMENU sub = open_.back();
    open_.pop_back();
    Insert(item, 0, sub);
  }

 private:
  void Insert(const platform::MenuNode& item, UINT id, HMENU submenu) {
    auto drawn = std::make_unique<DrawnItem>();
    drawn->caption = Widen(item.caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING;
    info.fType = MFT_OWNERDRAW;
    info.fState = item.checked ? MFS_CHECKED : MFS_UNCHECKED;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(drawn.get());
    // The caption stays with the item too, for whoever reads the menu.
    info.dwTypeData = drawn->caption.data();
    info.wID = id;
    if (submenu) {
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = submenu;
    }
    HMENU menu = open_.back();
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
    built_.items.push_back(std::move(drawn));
  }

  BuiltMenu& built_;
  std::vector<HMENU> open_;
};

int CheckSize(int scale) { return AtScale(GetSystemMetrics(SM_CXMENUCHECK), scale); }
int CheckColumnWidth(int scale) { return CheckSize(scale) + kTextGap * scale; }

void MeasureItem(MEASUREITEMSTRUCT& measure, int scale) {
  const auto* item = reinterpret_cast<const DrawnItem*>(measure.itemData);
  if (item->separator) {
    measure.itemWidth = 0;
    measure.itemHeight = static_cast<UINT>(kSeparatorHeight * scale);
    return;
  }
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont(scale));
  SIZE text{};
  GetTextExtentPoint32W(dc, item->caption.c_str(), static_cast<int>(item->caption.size()), &text);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The system adds the width of a check mark itself.
  measure.itemWidth = static_cast<UINT>(text.cx + CheckColumnWidth(scale) + kTextGap * scale);
  measure.itemHeight = static_cast<UINT>(
      std::max<LONG>(metrics.tmHeight + 4 * scale, AtScale(GetSystemMetrics(SM_CYMENU), scale)));
}

void DrawSeparator(HDC dc, const RECT& box, int scale) {
  FillRect(dc, &box, GetSysColorBrush(COLOR_MENU));
  // An engraved line across the middle, each of its two lines k pixels thick.
  const int top = box.top + (box.bottom - box.top) / 2 - scale;
  const RECT shadow{box.left + scale, top, box.right - scale, top + scale};
  const RECT light{box.left + scale, top + scale, box.right - scale, top + 2 * scale};
  FillRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
  FillRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
}

}  // namespace

HFONT MenuFont(int scale) {
  // One font per scale, made when first asked for and kept.
  static HFONT fonts[platform::kMaxScale + 1] = {};
  scale = std::clamp(scale, 1, platform::kMaxScale);
  if (!fonts[scale]) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    int height = 12 * SystemDpi() / 96;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
      const LONG h = metrics.lfMenuFont.lfHeight;
      if (h != 0) height = static_cast<int>(h < 0 ? -h : h);
    }
    fonts[scale] = CreateFaceFont(kMenuFace, AtScale(height, scale), false, true);
  }
  return fonts[scale];
}

void DrawMenuItem(HDC dc, const RECT& box, const wchar_t* caption, bool checked, bool selected,
                  int scale) {
  FillRect(dc, &box, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  const COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  if (checked) {
    // The system's own check mark, in the item's text colour.
    const int size = CheckSize(scale);
    RECT mark{box.left + kTextGap * scale / 2, box.top + (box.bottom - box.top - size) / 2, 0, 0};
    mark.right = mark.left + size;
    mark.bottom = mark.top + size;
    HDC mask_dc = CreateCompatibleDC(dc);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    HGDIOBJ old_mask = SelectObject(mask_dc, mask);
    RECT whole{0, 0, size, size};
    DrawFrameControl(mask_dc, &whole, DFC_MENU, DFCS_MENUCHECK);
    // The mask is black where the mark is: paint the ink there only.
    HBRUSH brush = CreateSolidBrush(ink);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    BitBlt(dc, mark.left, mark.top, size, size, mask_dc, 0, 0, 0x00B8074A);  // PSDPxax
    SelectObject(dc, old_brush);
    DeleteObject(brush);
    SelectObject(mask_dc, old_mask);
    DeleteObject(mask);
    DeleteDC(mask_dc);
  }
  HGDIOBJ old_font = SelectObject(dc, MenuFont(scale));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ink);
  RECT text = box;
  text.left += CheckColumnWidth(scale);
  DrawTextW(dc, caption, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  SelectObject(dc, old_font);
}

bool HandleMenuItemMessage(UINT message, LPARAM lparam, int scale) {
  if (message == WM_MEASUREITEM) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
    if (measure->CtlType != ODT_MENU || !measure->itemData) return false;
    MeasureItem(*measure, scale);
    return true;
  }
  if (message == WM_DRAWITEM) {
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    if (draw->CtlType != ODT_MENU || !draw->itemData) return false;
    const auto* item = reinterpret_cast<const DrawnItem*>(draw->itemData);
    if (item->separator) {
      DrawSeparator(draw->hDC, draw->rcItem, scale);
      return true;
    }
    DrawMenuItem(draw->hDC, draw->rcItem, item->caption.c_str(), (draw->itemState & ODS_CHECKED) != 0,
                 (draw->itemState & ODS_SELECTED) != 0, scale);
    return true;
  }
  return false;
}

int ShowPopupMenu(const platform::MenuNode& root, HWND owner) {
  if (!backends::common::MenuShowsAnything(root)) return -1;
  BuiltMenu built;
  Win32MenuBuilder builder(built);
  backends::common::WalkMenu(root, builder);
  HMENU menu = builder.menu();
  POINT cursor{};
  GetCursorPos(&cursor);
  // Without the owner in the foreground the menu would not close when the
  // user clicks elsewhere; the WM_NULL afterwards lets it close cleanly.
  SetForegroundWindow(owner);
  const BOOL command = TrackPopupMenu(
      menu, TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
      cursor.x, cursor.y, 0, owner, nullptr);
  PostMessageW(owner, WM_NULL, 0, 0);
  DestroyMenu(menu);
  if (command <= 0 || static_cast<std::size_t>(command) > built.ids.size()) return -1;
  return built.ids[static_cast<std::size_t>(command) - 1];
}

}  // namespace brizel::backends::win32
