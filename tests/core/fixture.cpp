/*
 * Lists the keys of a settings text as "section/key" in file order, carrying the current section
 * from line to line and skipping lines without "=".
 */
#include "tests/core/fixture.h"

#include <sstream>

namespace brizel::coretest {

std::vector<std::string> KeysInOrder(const std::string& text) {
  std::vector<std::string> keys;
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[') {
      // "[FAN]" has its bracket at 4, so three characters are kept.
      section = line.substr(1, line.find(']') - 1);
    } else if (const auto eq = line.find('='); eq != std::string::npos) {
      keys.push_back(section + "/" + line.substr(0, eq));
    }
  }
  return keys;
}

}  // namespace brizel::coretest
