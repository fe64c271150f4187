// Every section and key of the settings file, once: what each holds, its
// first-run default, the range start-up holds it to and the form it is
// written in. The start-up read, the first run's defaults, the exit save and
// the places of the head and the remote go by these tables, in their order
// (the order of writing, which stored files keep).
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/brizel.h"
#include "app/fan_state.h"

namespace brizel::app {

struct SettingKey {
  std::string_view section;
  std::string_view key;
};

enum class Written {
  kInteger,   // plain decimal: a minus sign, no blank, no leading zeros
  kText,      // the field's text as it stands
  kPosition,  // whole twips at every scale (Position_Text)
};

// One key of the fan's state: its FanState field (a number or a text).
struct FanSetting {
  SettingKey name;
  Written form;
  std::int32_t FanState::*number;  // kInteger
  std::string FanState::*text;     // kText
  std::string_view first_run;      // the first run's value, written and taken
  std::int32_t least, most;        // the range of a number (app/ranges.h)
  // The number start-up puts in place of one outside the range, when that is
  // all there is to it; none: the value's own rule in app/ranges.cpp, or none.
  std::optional<std::int32_t> outside;
};

inline constexpr FanSetting kFanSettings[] = {
    {{"FAN", "SPEED"}, Written::kInteger, &FanState::nSpeed, nullptr, "2", 0, 3, {}},
    {{"FAN", "POWER"}, Written::kInteger, &FanState::nPower, nullptr, "4", 0, POWER_OFF, {}},
    {{"FAN", "REMOCON"}, Written::kText, nullptr, &FanState::sRemocon, kRemoteNotInUse, 0, 0, {}},
    {{"FAN", "COLOR"}, Written::kInteger, &FanState::nColor, nullptr, "0", 0, 3, {}},
    {{"KUBI", "SWITCH"}, Written::kInteger, &FanState::nKubiSwitch, nullptr, "1", 0, 1, {}},
    {{"KUBI", "START"}, Written::kInteger, &FanState::nKubiStart, nullptr, "1", 0, 95, {}},
    {{"KUBI", "END"}, Written::kInteger, &FanState::nKubiEnd, nullptr, "12", 1, 96, {}},
    {{"KUBI", "HEI"}, Written::kInteger, &FanState::nHei, nullptr, "2", 0, 2, 2},
};

// The row of a number of the fan's state, found by its field, so that no row
// is known by its place in the table; a field without a row does not compile.
consteval const FanSetting& Setting_Of(std::int32_t FanState::*field) {
  for (const FanSetting& setting : kFanSettings) {
    if (setting.number == field) return setting;
  }
  throw "the field has no row in kFanSettings";
}

// The key whose value tells a settings file from none: missing or empty, the
// start is a first run.
inline constexpr const FanSetting& kPresenceKey = Setting_Of(&FanState::nPower);
// The colour: read only when the command line is empty, and the first run's
// value written but not taken (the command line's stays).
inline constexpr const FanSetting& kColorKey = Setting_Of(&FanState::nColor);

// A window's place, in twips (Written::kPosition).
struct PlaceKeys {
  SettingKey left, top;
};
inline constexpr PlaceKeys kHeadPlace{{"Location", "Left"}, {"Location", "Top"}};
inline constexpr PlaceKeys kRemotePlace{{"LocationR", "Left"}, {"LocationR", "Top"}};

// Every key, in the order of the tables: the fan's state, the head's place,
// the remote's place.
inline constexpr int kSettingKeyCount = static_cast<int>(std::size(kFanSettings)) + 2 + 2;
SettingKey SettingKeyAt(int index);

std::string Get_Ini(Brizel& app, const SettingKey& key);
bool Put_Ini(Brizel& app, const SettingKey& key, const std::string& value);

// The fan's state from the file (the colour only when `with_color`), as
// start-up reads it: numbers through Parse_Long, texts as Get_Ini gives them.
void Read_Fan_Settings(Brizel& app, bool with_color);
// The first run: the defaults taken (the colour excepted) and written.
void Write_First_Run(Brizel& app);
// The exit's save of the fan's state, as it stands.
void Write_Fan_Settings(Brizel& app);

// A stored place: both keys non-empty, their texts.
struct StoredPlace {
  bool present = false;
  std::string left_text, top_text;
};
StoredPlace Read_Place(Brizel& app, const PlaceKeys& place);
void Write_Place(Brizel& app, const PlaceKeys& place, float left, float top);

}  // namespace brizel::app
