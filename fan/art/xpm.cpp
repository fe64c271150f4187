/*
 * Turns XPM text arrays into 32-bit pixels and keeps the results. DecodedPicture fetches the array
 * from PictureXpm and hands it to DecodeXpm, which reads the header, builds a palette with
 * ParseColour and then looks up each pixel in it. Any error on the way drops the whole picture, so
 * a caller sees either a full Image or an empty one.
 */
#include "art/xpm.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "art/pictures.h"

namespace brizel::art {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour of one colour line's "c" key: #RRGGBB or None.
std::optional<std::uint32_t> ParseColour(std::string_view spec) {
  // The line after the pixel characters holds key/value pairs: "c #RRGGBB".
  std::size_t pos = 0;
  // Each turn takes one key and its value, so pairs under other keys are passed over until "c" is
  // found.
  while (pos < spec.size()) {
    while (pos < spec.size() && (spec[pos] == ' ' || spec[pos] == '\t')) ++pos;
    const std::size_t key_start = pos;
    while (pos < spec.size() && spec[pos] != ' ' && spec[pos] != '\t') ++pos;
    const std::string_view key = spec.substr(key_start, pos - key_start);
    while (pos < spec.size() && (spec[pos] == ' ' || spec[pos] == '\t')) ++pos;
    const std::size_t value_start = pos;
    while (pos < spec.size() && spec[pos] != ' ' && spec[pos] != '\t') ++pos;
    const std::string_view value = spec.substr(value_start, pos - value_start);
    if (key != "c") continue;
    if (value == "None" || value == "none") return 0x00000000u;
    if (value.size() != 7 || value[0] != '#') return std::nullopt;
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
      const int d = HexDigit(value[i]);
      if (d < 0) return std::nullopt;
      // Each digit pushes the earlier ones up four bits: "#1A2B3C" goes 0x1, 0x1A, 0x1A2 and so on
      // to 0x1A2B3C, and the opaque alpha makes it 0xFF1A2B3C.
      rgb = (rgb << 4) | static_cast<std::uint32_t>(d);
    }
    return 0xFF000000u | rgb;
  }
  return std::nullopt;
}

}  // namespace

Image DecodeXpm(const char* const* xpm) {
  if (xpm == nullptr || xpm[0] == nullptr) return {};
  int width = 0, height = 0, colours = 0, chars = 0;
  // Only the first four numbers are read; further header fields are ignored.
  if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &chars) != 4) return {};
  if (width <= 0 || height <= 0 || colours <= 0 || (chars != 1 && chars != 2)) return {};

  // std::less<> allows lookup by string_view, so no string is built for each pixel.
  std::map<std::string, std::uint32_t, std::less<>> palette;
  for (int i = 0; i < colours; ++i) {
    const char* line = xpm[1 + i];
    if (line == nullptr || std::strlen(line) < static_cast<std::size_t>(chars)) return {};
    const auto colour = ParseColour(std::string_view(line + chars));
    if (!colour) return {};
    // If two colour lines use the same characters, the later one wins.
    palette[std::string(line, static_cast<std::size_t>(chars))] = *colour;
  }

  Image image;
  image.width = width;
  image.height = height;
  image.argb.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // Rows come after the header and the colour lines: with 3 colours, row 0 is xpm[4].
    const char* row = xpm[1 + colours + y];
    if (row == nullptr || std::strlen(row) < static_cast<std::size_t>(width * chars)) return {};
    for (int x = 0; x < width; ++x) {
      // With two characters per pixel, x = 3 reads characters 6 and 7 of the row.
      const auto it = palette.find(std::string_view(row + x * chars, static_cast<std::size_t>(chars)));
      if (it == palette.end()) return {};
      image.argb[static_cast<std::size_t>(y) * width + x] = it->second;
    }
  }
  return image;
}

// The id is used directly as an index, so it must be below kPictureCount. A failed decode is
// stored too, as an empty Image, and is not tried again.
const Image& DecodedPicture(PictureId id) {
  static std::array<std::optional<Image>, kPictureCount> decoded;
  auto& slot = decoded[static_cast<std::size_t>(id)];
  if (!slot) slot = DecodeXpm(PictureXpm(id));
  return *slot;
}

}  // namespace brizel::art
