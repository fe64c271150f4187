/*
 * Turns a dialog's twips into physical pixel boxes. Each measure is rounded to a whole logical
 * pixel before it is multiplied by k, so edges stay on the k-pixel grid.
 */
#include "backends/common/dialog_geometry.h"

#include <algorithm>

#include "backends/common/twips_to_pixels.h"

namespace brizel::backends::common {

PixelBox DialogClientBox(const platform::DialogSpec& dialog, int k) {
  return {0, 0, TwipsToPixels(dialog.client_width) * k, TwipsToPixels(dialog.client_height) * k};
}

PixelBox DialogControlBox(const platform::DialogControl& control, int k) {
  return {TwipsToPixels(control.left) * k, TwipsToPixels(control.top) * k,
          TwipsToPixels(control.width) * k, TwipsToPixels(control.height) * k};
}

PixelBox DialogControlBox(const platform::DialogSpec& dialog, const platform::DialogControl& control,
                          int k) {
  const PixelBox client = DialogClientBox(dialog, k);
  PixelBox box = DialogControlBox(control, k);
  // The max comes last, so a control larger than the drawing area starts at 0 and overflows right
  // or down. With a client height of 100, a box 30 high at top 80 moves to 70.
  box.left = std::max(0, std::min(box.left, client.width - box.width));
  box.top = std::max(0, std::min(box.top, client.height - box.height));
  return box;
}

PixelBox DialogLineBox(const platform::DialogControl& line, const PixelBox& client, int k) {
  PixelBox box = DialogControlBox(line, k);
  // The width must be settled before the direction is chosen below, or a line without a width
  // could count as vertical.
  if (line.width <= 0) box.width = std::max(0, client.width - box.left);
  const int thickness = std::max(1, line.line_pixels) * k;
  if (box.width >= box.height) box.height = thickness;
  else box.width = thickness;
  return box;
}

PixelBox CentredOn(const PixelBox& area, int width, int height) {
  return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width, height};
}

}  // namespace brizel::backends::common
