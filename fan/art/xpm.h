// A small reader for the XPM pictures that are compiled into the program.
#pragma once

#include <cstdint>
#include <vector>

#include "art/pictures.h"

namespace brizel::art {

// A decoded picture: width x height pixels, row by row, each 0xAARRGGBB.
// A transparent pixel ("None") is 0x00000000; every other pixel is opaque.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;

  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Reads an XPM array (header "w h colours chars-per-pixel", the colour lines,
// then the pixel rows). Colours are given as "c #RRGGBB" or "c None"; one or
// two characters per pixel. A malformed array gives an empty Image.
Image DecodeXpm(const char* const* xpm);

// The picture, decoded the first time it is asked for and kept from then on.
const Image& DecodedPicture(PictureId id);

}  // namespace brizel::art
