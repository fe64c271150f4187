// Writes the program icon as a Windows .ico file: one 32-bit image with
// alpha, made from the icon picture through Brizel's own XPM reader.
//   brizel_make_icon <out.ico>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "art/pictures.h"
#include "art/xpm.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <out.ico>\n", argv[0]);
    return 2;
  }
  const brizel::art::Image& image = brizel::art::DecodedPicture(brizel::platform::PictureId::kIcon);
  const int width = image.width;
  const int height = image.height;
  if (width <= 0 || height <= 0 || width > 256 || height > 256) {
    std::fprintf(stderr, "the icon picture could not be read\n");
    return 1;
  }

  // The image: a BITMAPINFOHEADER of double height (colour rows, then the
  // mask), the colour rows bottom-up as BGRA, then a 1-bit mask whose set
  // bits are the transparent pixels, rows padded to 32 bits.
  const int mask_stride = ((width + 31) / 32) * 4;
  std::vector<std::uint8_t> bitmap;
  Put32(bitmap, 40);
  Put32(bitmap, static_cast<std::uint32_t>(width));
  Put32(bitmap, static_cast<std::uint32_t>(height * 2));
  Put16(bitmap, 1);   // planes
  Put16(bitmap, 32);  // bits per pixel
  Put32(bitmap, 0);   // BI_RGB
  Put32(bitmap, static_cast<std::uint32_t>(width * height * 4 + mask_stride * height));
  for (int i = 0; i < 4; ++i) Put32(bitmap, 0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) Put32(bitmap, image.At(x, y));
  }
  for (int y = height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(mask_stride), 0);
    for (int x = 0; x < width; ++x) {
      if ((image.At(x, y) >> 24) == 0) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    bitmap.insert(bitmap.end(), row.begin(), row.end());
  }

  std::vector<std::uint8_t> file;
  Put16(file, 0);  // reserved
  Put16(file, 1);  // an icon
  Put16(file, 1);  // one image
  file.push_back(static_cast<std::uint8_t>(width == 256 ? 0 : width));
  file.push_back(static_cast<std::uint8_t>(height == 256 ? 0 : height));
  file.push_back(0);  // no palette
  file.push_back(0);
  Put16(file, 1);   // planes
  Put16(file, 32);  // bits per pixel
  Put32(file, static_cast<std::uint32_t>(bitmap.size()));
  Put32(file, 6 + 16);  // the image follows the one directory entry
  file.insert(file.end(), bitmap.begin(), bitmap.end());

  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out ? 0 : 1;
}
