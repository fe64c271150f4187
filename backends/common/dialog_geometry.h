// Where a fixed dialog's parts go, in physical pixels at scale k (a dialog
// scales as the fan's windows do: k physical pixels to the logical one).
#pragma once

#include "platform/menus_and_dialogs.h"

namespace brizel::backends::common {

struct PixelBox {
  int left = 0, top = 0, width = 0, height = 0;
};

// The drawing area's size (left and top 0).
PixelBox DialogClientBox(const platform::DialogSpec& dialog, int k);
// A control's box: its place and size to the nearest pixel.
PixelBox DialogControlBox(const platform::DialogControl& control, int k);
// The same, moved up and to the left by what would lie beyond the drawing
// area's bottom and right edge (not past its top or left): a label made
// taller than the room below it keeps its last line's descenders inside.
PixelBox DialogControlBox(const platform::DialogSpec& dialog, const platform::DialogControl& control,
                          int k);
// The pixels a line control fills: a line with no width runs to the right
// edge of the drawing area; a box at least as wide as high holds a
// horizontal line, any other a vertical one; `line_pixels` thick (at least 1).
PixelBox DialogLineBox(const platform::DialogControl& line, const PixelBox& client, int k);
// The top-left corner that centres a window of `width` × `height` on `area`.
PixelBox CentredOn(const PixelBox& area, int width, int height);

}  // namespace brizel::backends::common
