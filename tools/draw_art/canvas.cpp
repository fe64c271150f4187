/*
 * Turns a canvas of role characters into the text of an XPM array. Roles in use are first checked
 * against the palette, then mapped to one character per distinct colour, and that map rewrites the
 * pixels row by row. The check throws before the file is opened, so a missing colour leaves an
 * existing file untouched.
 */
#include "canvas.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace brizel::draw_art {

bool WriteXpm(const std::string& path, const std::string& name, const Canvas& canvas,
              const Palette& palette, const std::string& comment) {
  const std::set<char> used(canvas.px.begin(), canvas.px.end());
  for (char c : used) {
    bool known = false;
    for (const auto& entry : palette) known = known || entry.first == c;
    if (!known) throw std::runtime_error(name + ": role '" + std::string(1, c) + "' has no colour");
  }
  // Roles that a scheme gives the same colour share one character, so the
  // file lists each colour once.
  std::map<char, char> written_as;
  // With a and b both "#000000", a is listed and b is written as a: the earlier palette entry
  // wins.
  Palette listed;
  for (const auto& [c, colour] : palette) {
    if (!used.count(c)) continue;
    char as = c;
    for (const auto& [other, other_colour] : listed)
      if (other_colour == colour) as = other;
    written_as[c] = as;
    if (as == c) listed.push_back({c, colour});
  }
  std::ofstream out(path);
  out << "/* XPM */\n/* " << comment << " Drawn by tools/draw_art. */\n";
  out << "static const char* const " << name << "_xpm[] = {\n";
  out << "\"" << canvas.width << " " << canvas.height << " " << listed.size() << " 1\",\n";
  for (const auto& [c, colour] : listed) out << "\"" << c << " c " << colour << "\",\n";
  for (int y = 0; y < canvas.height; ++y) {
    out << "\"";
    for (int x = 0; x < canvas.width; ++x) out << written_as[canvas.Get(x, y)];
    out << "\"" << (y + 1 < canvas.height ? "," : "") << "\n";
  }
  out << "};\n";
  // A failed open also ends up here as false.
  return static_cast<bool>(out);
}

}  // namespace brizel::draw_art
