/*
 * Paints the remote and its buttons as canvases of one-character roles, which the palette beside
 * each drawing maps to colours, so a new character needs an entry there too. The body is filled
 * flat first, its edges are then shaded by looking for neighbours that are key pixels, and the
 * pressed look adds the arcs last. Buttons are copied straight from character tables.
 */
#include "remote.h"

namespace brizel::draw_art {
namespace {

constexpr char kSlate = 's', kHighlight = 'h', kShadow = 'k', kArc = 'y', kArcShade = 'o';

// The body's rows 12..44 as [left, right] within the 20 columns.
struct Row {
  int y, left, right;
};
// Only the rows at the rounded ends are listed; DrawRemote fills rows 16..37 across the full width
// itself.
constexpr Row kBody[] = {{12, 4, 15}, {13, 2, 17}, {14, 1, 18}, {15, 1, 18}, {38, 1, 18},
                         {39, 1, 18}, {40, 2, 17}, {41, 2, 17}, {42, 3, 16}, {43, 4, 15},
                         {44, 6, 14}};

// A pixel off the canvas counts as outside, so body pixels on the canvas border are edges too.
bool InBody(const Canvas& c, int x, int y) { return c.Inside(x, y) && c.Get(x, y) != kRemoteKey; }

// The three signal arcs, rows 0..10, largest on top: the left half of each
// row (columns 0..9), mirrored into columns 10..19. Lit on the outside,
// shaded on the inside; drawn so that they band into 20 rectangles.
void DrawArcs(Canvas& c) {
  static const char* const kHalfRows[11] = {
      "......yyyy", "....yyyooo", "...yyoo...", "..yyo.....", ".yyo...yyy", ".yo..yyooo",
      "....yyo...", "...yyo....", "........yy", "......yyoo", ".....yo...",
  };
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 10; ++x) {
      const char role = kHalfRows[y][x] == 'y' ? kArc : kHalfRows[y][x] == 'o' ? kArcShade : 0;
      if (role == 0) continue;
      c.Set(x, y, role);
      // In row 3 the lit pixel at column 2 is repeated at 17, and the shaded one at 4 is repeated
      // at 15.
      c.Set(19 - x, y, role);
    }
}

}  // namespace

Palette RemotePalette() {
  return {{kRemoteKey, "#0000FF"}, {kSlate, "#606080"}, {kHighlight, "#C0C0C0"},
          {kShadow, "#000000"},    {kArc, "#FFFF00"},   {kArcShade, "#808000"}};
}

Canvas DrawRemote(bool pressed) {
  Canvas c(20, 45, kRemoteKey);
  for (int y = 16; y <= 37; ++y) c.Span(y, 0, 19, kSlate);
  for (const Row& r : kBody) c.Span(r.y, r.left, r.right, kSlate);
  // Light on the upper left edge, a checkered shadow on the right and bottom.
  Canvas shaded = c;
  for (int y = 12; y <= 44; ++y)
    for (int x = 0; x < 20; ++x) {
      if (!InBody(c, x, y)) continue;
      const bool left_edge = !InBody(c, x - 1, y) || !InBody(c, x, y - 1);
      const bool right_edge = x == 19 || !InBody(c, x + 1, y) || !InBody(c, x, y + 1);
      // An upper edge from column 10 on misses the highlight and may still take shadow: at (17,
      // 13) the sum 30 is even and the pixel goes dark, at (15, 12) the sum 27 leaves it slate.
      if (left_edge && x < 10 && y < 30) shaded.Set(x, y, kHighlight);
      else if (right_edge && (x + y) % 2 == 0) shaded.Set(x, y, kShadow);
    }
  // The arcs end at row 10 and the body starts at row 12, so neither overwrites the other.
  if (pressed) DrawArcs(shaded);
  return shaded;
}

Palette ButtonPalette() {
  return {{'g', "#666666"}, {'w', "#FFFFFF"}, {'r', "#FF0000"}, {'d', "#800000"},
          {'p', "#FFFF80"}, {'o', "#808040"}, {'m', "#FF00FF"}, {'u', "#800080"}};
}

Canvas DrawButton(int which) {
  static const char* const kFaster[] = {"gggggggg", "gggwrggg", "ggrrrdgg",
                                        "grrrrrdg", "gddddddg", "gggggggg"};
  static const char* const kSlower[] = {"gggggggg", "gwrrrrrg", "grrrrrdg",
                                        "ggrrrdgg", "gggrdggg", "gggggggg"};
  static const char* const kPower[] = {"gggggggggg", "ggwppppogg", "gppppppppg",
                                       "ggoooooogg", "gggggggggg"};
  static const char* const kSwing[] = {"gggggggg", "ggwmmugg", "gmmmmmug",
                                       "gmmmmmug", "gguuuugg", "gggggggg"};
  const char* const* rows = which == 0 ? kFaster : which == 1 ? kSlower : which == 2 ? kPower : kSwing;
  // These must match the chosen table, since the loop indexes the strings without a check; a
  // `which` outside 0..2 selects swing.
  const int width = which == 2 ? 10 : 8, height = which == 2 ? 5 : 6;
  Canvas c(width, height, 'g');
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) c.Set(x, y, rows[y][x]);
  return c;
}

}  // namespace brizel::draw_art
