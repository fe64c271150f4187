/*
 * Builds the text in two passes: a map takes the first-run values and then the changes over them,
 * and a walk of the schema's keys writes it out. The map sorts by name, so the file's order comes
 * from that walk alone.
 */
#include "tests/support/stored_settings.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string_view>

#include "app/settings_schema.h"

namespace brizel::testsupport {

namespace {

std::string NameOf(const app::SettingKey& key) {
  std::string name(key.section);
  return name.append("/").append(key.key);
}

}  // namespace

std::string StoredSettings(const std::vector<std::string>& changes, LineEnd line_end) {
  // Every key's value by "section/key": the fan's state at its first-run
  // value; the places have none until a change gives them one.
  std::map<std::string, std::string> values;
  for (const app::FanSetting& setting : app::kFanSettings)
    values[NameOf(setting.name)] = std::string(setting.first_run);
  std::set<std::string> known;
  for (int i = 0; i < app::kSettingKeyCount; ++i) known.insert(NameOf(app::SettingKeyAt(i)));
  for (const std::string& change : changes) {
    // The first '=' splits, so a value may hold more: "FAN/POWER=a=b" stores "a=b". The last
    // change to a key wins.
    const std::size_t equals = change.find('=');
    const std::string name = change.substr(0, equals);
    if (equals == std::string::npos || !known.count(name))
      throw std::invalid_argument("no such setting to store: \"" + change + "\"");
    values[name] = change.substr(equals + 1);
  }

  const std::string_view end = line_end == LineEnd::kCrLf ? "\r\n" : "\n";
  std::string text;
  std::string_view section;
  for (int i = 0; i < app::kSettingKeyCount; ++i) {
    const app::SettingKey key = app::SettingKeyAt(i);
    const auto value = values.find(NameOf(key));
    if (value == values.end()) continue;
    // A header goes out when the section differs from the last one written, so a section without
    // values gets none.
    if (key.section != section) {
      section = key.section;
      text.append("[").append(section).append("]").append(end);
    }
    text.append(key.key).append("=").append(value->second).append(end);
  }
  return text;
}

}  // namespace brizel::testsupport
