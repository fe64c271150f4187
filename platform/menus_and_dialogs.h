// Menus and dialogs: popup menus, the fixed dialogs and message boxes.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

namespace brizel::platform {

// A popup menu as the layer shows it: the children of a root item. A caption
// "-" is a separator; hidden items are not shown; an item with children is a
// submenu. `id` is what PopupMenu returns when the item is chosen.
struct MenuNode {
  int id = -1;
  std::string caption;
  bool checked = false;
  bool visible = true;
  std::vector<MenuNode> children;
};

// The version dialog and any other fixed dialog, as data (places in twips).
struct DialogControl {
  enum class Kind { kImage, kLabel, kLine, kButton };
  Kind kind = Kind::kLabel;
  std::string text;
  float left = 0, top = 0, width = 0, height = 0;
  std::string font_family;  // empty: the system's dialog font
  float font_points = 0;    // 0: the system's size
  bool bold = false;
  bool japanese_charset = false;
  Rgb color = 0;          // lines: colour
  bool system_text_color = false;  // lines: the window-text colour instead of `color`
  int line_pixels = 1;    // lines: thickness
  bool default_button = false;
  PictureId picture{};    // images
};

struct DialogSpec {
  std::string caption;
  float client_width = 0, client_height = 0;
  PictureId icon{};
  std::vector<DialogControl> controls;  // the first button closes the dialog
};

class MenusAndDialogs {
 public:
  virtual ~MenusAndDialogs() = default;

  // A modal dialog; returns when it is closed.
  virtual void ShowModalDialog(const DialogSpec& dialog) = 0;
  // A message box with an OK button only and the title "Brizel".
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace brizel::platform
