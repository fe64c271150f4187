// contact_sheet: every picture as the fan shows it, cut to its outline over
// a checkerboard and enlarged four times, in one PNG.
//
//   contact_sheet <path of contact_sheet.png>
#include <cstdio>
#include <functional>
#include <vector>

#include "backends/common/circle_rows.h"
#include "backends/common/twips_to_pixels.h"
#include "art/pictures.h"
#include "art/xpm.h"
#include "png_writer.h"
#include "shape/outline_art.h"
#include "ui/show_power.h"

using brizel::art::DecodedPicture;
using brizel::art::Image;
using brizel::platform::PictureId;

namespace {

// Sheet pixels per picture pixel, along both axes. Picture sizes are multiplied by it, while gaps
// are already in sheet pixels.
constexpr int kScale = 4;
constexpr int kGap = 8;  // between pictures, in sheet pixels
constexpr std::uint32_t kBackdrop = 0x303038;

// The output image, rows from the top down, one 0xRRGGBB value per pixel. Place overwrites whole
// rectangles, so whatever no picture covers keeps the backdrop colour.
struct Sheet {
  int width, height;
  std::vector<std::uint32_t> rgb;

  Sheet(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h, kBackdrop) {}

  // Draws a w x h picture at (left, top), enlarged; pixels for which `shown`
  // is false show a checkerboard.
  void Place(int left, int top, int w, int h, const std::function<std::uint32_t(int, int)>& argb,
             const std::function<bool(int, int)>& shown) {
    // Walks sheet pixels and divides back to picture pixels, so x = 4 to 7 all read picture column
    // 1.
    for (int y = 0; y < h * kScale; ++y)
      for (int x = 0; x < w * kScale; ++x) {
        const int px = x / kScale, py = y / kScale;
        // Squares of 8 sheet pixels, two picture pixels wide, counted from the picture's own
        // corner so the pattern starts alike wherever it is placed.
        std::uint32_t c = ((x / 8 + y / 8) % 2) ? 0xC8C8C8 : 0xF0F0F0;
        if (shown(px, py)) {
          const std::uint32_t p = argb(px, py);
          // Alpha is a yes or no here: zero leaves the checkerboard, anything else paints the
          // colour at full strength without blending.
          if (p >> 24) c = p & 0xFFFFFF;
        }
        const int sx = left + x, sy = top + y;
        // Cuts off at the right and bottom edges alone; callers must pass a left and top that are
        // not negative.
        if (sx < width && sy < height) rgb[static_cast<std::size_t>(sy) * width + sx] = c;
      }
  }
};

// Right and bottom edges are exclusive, so a rectangle with left 3 and right 5 covers columns 3
// and 4. An outline with count 0 contains nothing.
bool InRects(const brizel::shape::ArtOutline& outline, int x, int y) {
  for (int i = 0; i < outline.count; ++i) {
    const auto& r = outline.rects[i];
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

// The remote with its buttons and lamps on it, at the weakest speed (the
// first lamp lit, the others dim, in the program's own colours); `held` is
// the button held down (-1 for none), which sinks by 8 twips.
Image RemoteWithControls(bool pressed, int held) {
  Image img = DecodedPicture(pressed ? PictureId::kRemotePressed : PictureId::kRemote);
  struct Control {
    PictureId picture;
    float left, top;
  };
  const Control kButtons[4] = {{PictureId::kButtonFaster, 135, 390},
                               {PictureId::kButtonSlower, 135, 520},
                               {PictureId::kButtonPower, 80, 220},
                               {PictureId::kButtonSwing, 15, 435}};
  for (int b = 0; b < 4; ++b) {
    const Image& button = DecodedPicture(kButtons[b].picture);
    const int bx = brizel::backends::common::ControlTwipsToPixels(kButtons[b].left);
    const int by = brizel::backends::common::ControlTwipsToPixels(kButtons[b].top + (b == held ? 8 : 0));
    for (int y = 0; y < button.height; ++y)
      for (int x = 0; x < button.width; ++x)
        if (bx + x < img.width && by + y < img.height)
          img.argb[static_cast<std::size_t>(by + y) * img.width + bx + x] = button.At(x, y);
  }
  for (int lamp = 0; lamp < 4; ++lamp) {
    const auto c = brizel::backends::common::CircleInBox(20.0f + 60.0f * lamp, 320, 105, 60);
    const double r = c.diameter / 2.0;
    for (int y = 0; y < c.diameter; ++y)
      for (int x = 0; x < c.diameter; ++x) {
        const double dx = x + 0.5 - r, dy = y + 0.5 - r;
        if (dx * dx + dy * dy <= r * r)
          img.argb[static_cast<std::size_t>(c.top + y) * img.width + c.left + x] =
              0xFF000000u | (lamp == 0 ? brizel::ui::kLampLit : brizel::ui::kLampDim);
      }
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: contact_sheet <path of contact_sheet.png>\n");
    return 2;
  }
  constexpr int kCellPx = 35 * kScale + kGap;
  const int sheet_width = kGap + 9 * kCellPx;
  const int heads_height = 4 * (3 * kCellPx + kGap);
  const int lower_top = kGap + heads_height;
  Sheet sheet(sheet_width, lower_top + 47 * kScale + 2 * kGap);

  // The head: every frame of every colour, cut to the frame's outline.
  for (int scheme = 0; scheme < 4; ++scheme) {
    const Image& heads = DecodedPicture(brizel::platform::HeadSheet(scheme));
    for (int frame = 0; frame < 27; ++frame) {
      const int cx = 35 * (frame / 3), cy = 35 * (frame % 3);
      const auto& outline = brizel::shape::kHeadOutlines[frame];
      sheet.Place(kGap + (frame / 3) * kCellPx, kGap + scheme * (3 * kCellPx + kGap) + (frame % 3) * kCellPx,
                  35, 35, [&](int x, int y) { return heads.At(cx + x, cy + y); },
                  [&](int x, int y) { return x < 34 && InRects(outline, x, y); });
    }
  }

  // The base at its three heights: its non-key pixels from the pole's top down.
  int left = kGap;
  for (int pole_top : {34, 29, 24}) {
    const Image& base = DecodedPicture(brizel::platform::BasePicture(0));
    const std::uint32_t key = base.At(0, 0);
    sheet.Place(left, lower_top, 34, 47, [&](int x, int y) { return base.At(x, y); },
                [&](int x, int y) { return y >= pole_top && base.At(x, y) != key; });
    left += 34 * kScale + kGap;
  }
  for (int scheme = 1; scheme < 4; ++scheme) {
    const Image& base = DecodedPicture(brizel::platform::BasePicture(scheme));
    const std::uint32_t key = base.At(0, 0);
    sheet.Place(left, lower_top, 34, 47, [&](int x, int y) { return base.At(x, y); },
                [&](int x, int y) { return y >= 24 && base.At(x, y) != key; });
    left += 34 * kScale + kGap;
  }

  // The remote at rest and with the power button held (its arcs showing).
  for (bool pressed : {false, true}) {
    const Image body = DecodedPicture(pressed ? PictureId::kRemotePressed : PictureId::kRemote);
    const Image drawn = RemoteWithControls(pressed, pressed ? 2 : -1);
    sheet.Place(left, lower_top, 20, 45, [&](int x, int y) { return drawn.At(x, y); },
                [&](int x, int y) { return body.At(x, y) != 0xFF0000FFu; });
    left += 20 * kScale + kGap;
  }

  const Image& icon = DecodedPicture(PictureId::kIcon);
  sheet.Place(left, lower_top, 32, 32, [&](int x, int y) { return icon.At(x, y); },
              [](int, int) { return true; });
  left += 32 * kScale + kGap;
  const Image& menu = DecodedPicture(PictureId::kMenuTemplate);
  sheet.Place(left, lower_top, 34, 47, [&](int x, int y) { return menu.At(x, y); },
              [](int, int) { return true; });

  if (!brizel::tools::WritePng(argv[1], sheet.width, sheet.height, sheet.rgb)) {
    std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
