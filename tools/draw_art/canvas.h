// A picture being drawn: one character per pixel naming its colour role, and
// the palette that turns roles into colours when it is written as XPM.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brizel::draw_art {

struct Canvas {
  int width = 0, height = 0;
  std::vector<char> px;

  Canvas(int w, int h, char fill) : width(w), height(h), px(static_cast<std::size_t>(w) * h, fill) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  char Get(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
  void Set(int x, int y, char c) {
    if (Inside(x, y)) px[static_cast<std::size_t>(y) * width + x] = c;
  }
  // Fills columns [x0, x1] of row y.
  void Span(int y, int x0, int x1, char c) {
    for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  // Copies `other` onto this canvas at (dx, dy), skipping pixels of role `skip`.
  void Paste(const Canvas& other, int dx, int dy, char skip = '\0') {
    for (int y = 0; y < other.height; ++y)
      for (int x = 0; x < other.width; ++x)
        if (other.Get(x, y) != skip) Set(dx + x, dy + y, other.Get(x, y));
  }
};

// Role character -> XPM colour ("#RRGGBB" or "None").
using Palette = std::vector<std::pair<char, std::string>>;

// Writes the canvas as an XPM array named `name`_xpm; only the roles that
// occur are listed as colours. Returns false if the file cannot be written.
bool WriteXpm(const std::string& path, const std::string& name, const Canvas& canvas,
              const Palette& palette, const std::string& comment);

}  // namespace brizel::draw_art
