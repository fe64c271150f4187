// Writes the program icon as a PNG with alpha, enlarged a whole number of
// times (each picture pixel a square of pixels, so it stays crisp): the
// icons of the desktop's icon theme.
//   icon_png <scale> <out.png>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "art/picture_id.h"
#include "art/xpm.h"
#include "png_writer.h"

int main(int argc, char** argv) {
  const int scale = argc == 3 ? std::atoi(argv[1]) : 0;
  if (scale < 1 || scale > 16) {
    std::fprintf(stderr, "usage: %s <scale 1..16> <out.png>\n", argv[0]);
    return 2;
  }
  const brizel::art::Image& icon = brizel::art::DecodedPicture(brizel::art::PictureId::kIcon);
  if (icon.width <= 0 || icon.height <= 0) {
    std::fprintf(stderr, "the icon picture could not be read\n");
    return 1;
  }
  const int width = icon.width * scale, height = icon.height * scale;
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      argb[static_cast<std::size_t>(y) * width + x] = icon.At(x / scale, y / scale);
    }
  }
  return brizel::tools::WritePngWithAlpha(argv[2], width, height, argb) ? 0 : 1;
}
