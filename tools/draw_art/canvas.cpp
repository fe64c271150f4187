#include "canvas.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>

namespace brizel::draw_art {

bool WriteXpm(const std::string& path, const std::string& name, const Canvas& canvas,
              const Palette& palette, const std::string& comment) {
  const std::set<char> used(canvas.px.begin(), canvas.px.end());
  Palette listed;
  for (const auto& entry : palette)
    if (used.count(entry.first)) listed.push_back(entry);
  for (char c : used) {
    bool known = false;
    for (const auto& entry : palette) known = known || entry.first == c;
    if (!known) throw std::runtime_error(name + ": role '" + std::string(1, c) + "' has no colour");
  }
  std::ofstream out(path);
  out << "/* XPM */\n/* " << comment << " Drawn by tools/draw_art. */\n";
  out << "static const char* const " << name << "_xpm[] = {\n";
  out << "\"" << canvas.width << " " << canvas.height << " " << listed.size() << " 1\",\n";
  for (const auto& [c, colour] : listed) out << "\"" << c << " c " << colour << "\",\n";
  for (int y = 0; y < canvas.height; ++y) {
    out << "\"";
    for (int x = 0; x < canvas.width; ++x) out << canvas.Get(x, y);
    out << "\"" << (y + 1 < canvas.height ? "," : "") << "\n";
  }
  out << "};\n";
  return static_cast<bool>(out);
}

}  // namespace brizel::draw_art
