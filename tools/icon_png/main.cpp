// Writes the program icon for the desktop's icon theme, from the icon picture:
//   icon_png <size> <out.png>   a PNG with alpha, size by size pixels
//   icon_png --svg <out.svg>    the picture as a scalable image
// At a whole multiple of the picture's size each picture pixel becomes a
// square of pixels, so the icon stays crisp. Any other size takes each pixel
// as the average of the picture pixels it covers, weighted by how much of it
// each one covers (with premultiplied alpha, so transparent pixels add no
// colour). The scalable image is the picture itself: one square per pixel,
// runs of one colour along a row joined into one rectangle.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "art/pictures.h"
#include "art/xpm.h"
#include "png_writer.h"

namespace {

using brizel::art::Image;

// How much of the span [a0, a1) lies in [b0, b1).
std::int64_t Overlap(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
  const std::int64_t lo = a0 > b0 ? a0 : b0, hi = a1 < b1 ? a1 : b1;
  return hi > lo ? hi - lo : 0;
}

// The picture resampled to size x size pixels, 0xAARRGGBB. In units where a
// picture pixel is `size` long and an icon pixel `picture width` long, both
// span the same square, so every overlap is a whole number.
std::vector<std::uint32_t> Resampled(const Image& picture, int size) {
  const std::int64_t w = picture.width, h = picture.height, s = size;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::int64_t sum[4] = {0, 0, 0, 0};  // alpha, and red, green, blue times alpha
      for (std::int64_t py = y * h / s; py < h && py * s < (y + 1) * h; ++py) {
        const std::int64_t wy = Overlap(py * s, (py + 1) * s, y * h, (y + 1) * h);
        for (std::int64_t px = x * w / s; px < w && px * s < (x + 1) * w; ++px) {
          const std::int64_t weight = wy * Overlap(px * s, (px + 1) * s, x * w, (x + 1) * w);
          const std::uint32_t c = picture.At(static_cast<int>(px), static_cast<int>(py));
          const std::int64_t a = c >> 24;
          sum[0] += weight * a;
          for (int k = 1; k < 4; ++k) sum[k] += weight * a * ((c >> (24 - 8 * k)) & 0xFF);
        }
      }
      const std::int64_t area = w * h;  // the total weight of one icon pixel
      std::uint32_t pixel = 0;
      if (sum[0] > 0) {
        pixel = static_cast<std::uint32_t>((sum[0] + area / 2) / area) << 24;
        for (int k = 1; k < 4; ++k) {
          pixel |= static_cast<std::uint32_t>((sum[k] + sum[0] / 2) / sum[0]) << (24 - 8 * k);
        }
      }
      out[static_cast<std::size_t>(y) * size + x] = pixel;
    }
  }
  return out;
}

bool WriteSvg(const char* path, const Image& picture) {
  std::ofstream svg(path, std::ios::binary);
  char line[160];
  std::snprintf(line, sizeof line,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
                picture.width, picture.height, picture.width, picture.height);
  svg << line;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width;) {
      const std::uint32_t c = picture.At(x, y);
      int run = 1;
      while (x + run < picture.width && picture.At(x + run, y) == c) ++run;
      if ((c >> 24) == 0xFF) {
        std::snprintf(line, sizeof line,
                      "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06X\"/>\n", x, y,
                      run, static_cast<unsigned>(c & 0xFFFFFF));
        svg << line;
      } else if ((c >> 24) != 0) {
        std::snprintf(line, sizeof line,
                      "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06X\" "
                      "fill-opacity=\"%.3f\"/>\n",
                      x, y, run, static_cast<unsigned>(c & 0xFFFFFF), (c >> 24) / 255.0);
        svg << line;
      }
      x += run;
    }
  }
  svg << "</svg>\n";
  return static_cast<bool>(svg.flush());
}

}  // namespace

int main(int argc, char** argv) {
  const bool svg = argc == 3 && std::strcmp(argv[1], "--svg") == 0;
  const int size = argc == 3 && !svg ? std::atoi(argv[1]) : 0;
  if (!svg && (size < 1 || size > 1024)) {
    std::fprintf(stderr, "usage: %s <size 1..1024> <out.png> | --svg <out.svg>\n", argv[0]);
    return 2;
  }
  const Image& icon = brizel::art::DecodedPicture(brizel::platform::PictureId::kIcon);
  if (icon.width <= 0 || icon.height <= 0) {
    std::fprintf(stderr, "the icon picture could not be read\n");
    return 1;
  }
  if (svg) return WriteSvg(argv[2], icon) ? 0 : 1;
  return brizel::tools::WritePngWithAlpha(argv[2], size, size, Resampled(icon, size)) ? 0 : 1;
}
