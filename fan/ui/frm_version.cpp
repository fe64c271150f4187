#include "ui/frm_version.h"

#include <string>

#include "app/version.h"

namespace brizel::ui {

platform::DialogSpec Version_Dialog() {
  using Kind = platform::DialogControl::Kind;
  platform::DialogSpec d;
  d.caption = "バージョン情報";
  d.client_width = 3945;
  d.client_height = 1125;
  d.icon = platform::PictureId::kIcon;

  platform::DialogControl image;
  image.kind = Kind::kImage;
  image.picture = platform::PictureId::kIcon;
  image.left = 180, image.top = 210, image.width = 480, image.height = 480;
  d.controls.push_back(image);

  platform::DialogControl title;
  title.text = "Brizel";
  title.left = 750, title.top = 180, title.width = 2055, title.height = 285;
  title.font_family = "ＭＳ Ｐ明朝";
  title.font_points = 11.25f;
  title.bold = true;
  title.japanese_charset = true;
  d.controls.push_back(title);

  platform::DialogControl version;
  version.text = std::string("Version ") + kVersion;
  version.left = 1515, version.top = 525, version.width = 1515, version.height = 285;
  version.font_family = "Times New Roman";
  version.font_points = 9.75f;
  version.bold = true;
  d.controls.push_back(version);

  platform::DialogControl notice;
  // Short enough for its place at the dialog font of every system.
  notice.text = "Made by the Brizel makers";
  notice.left = 780, notice.top = 930, notice.width = 2775, notice.height = 225;
  d.controls.push_back(notice);

  // The rule across the dialog, engraved: three line controls of the control
  // array Line1, its elements 2, 3 and 4.
  // Elements 2 and 4 are white, one pixel, at 870; element 3 is in the
  // window-text colour, two pixels, at 885.
  auto rule = [&](float top, bool text_colour, int pixels) {
    platform::DialogControl line;
    line.kind = Kind::kLine;
    line.left = 0, line.top = top, line.width = d.client_width, line.height = 0;
    line.color = platform::MakeRgb(255, 255, 255);
    line.system_text_color = text_colour;
    line.line_pixels = pixels;
    d.controls.push_back(line);
  };
  rule(870, false, 1);
  rule(885, true, 2);
  rule(870, false, 1);

  platform::DialogControl ok;
  ok.kind = Kind::kButton;
  ok.text = "OK";
  ok.left = 3075, ok.top = 120, ok.width = 795, ok.height = 345;
  ok.default_button = true;
  d.controls.push_back(ok);
  return d;
}

void Show_Version(Forms& app) { app.platform.ShowModalDialog(Version_Dialog()); }

}  // namespace brizel::ui
