/*
 * Moves the fan's state and the window places between memory and the settings file by walking the
 * schema's tables. A read goes from Get_Ini through Take into the row's field; a save goes from
 * the field through Text_Of to Put_Ini. Numbers are taken as parsed: no range is applied here.
 */
#include "app/settings_schema.h"

#include "app/parse.h"
#include "app/settings.h"

namespace brizel::app {

// The index must be 0..11. With eight fan rows, 8 and 9 are the head's Left and Top, 10 and 11 the
// remote's: 11 gives (11 - 8) % 2 = 1, so Top.
SettingKey SettingKeyAt(int index) {
  constexpr int kFan = static_cast<int>(std::size(kFanSettings));
  if (index < kFan) return kFanSettings[index].name;
  const PlaceKeys& place = index < kFan + 2 ? kHeadPlace : kRemotePlace;
  return (index - kFan) % 2 == 0 ? place.left : place.top;
}

std::string Get_Ini(Brizel& app, const SettingKey& key) {
  return Get_Ini(app, std::string(key.section), std::string(key.key));
}

bool Put_Ini(Brizel& app, const SettingKey& key, const std::string& value) {
  return Put_Ini(app, std::string(key.section), std::string(key.key), value);
}

namespace {

// The form must be tested first: a row's other member pointer is null.
void Take(FanState& fan, const FanSetting& setting, const std::string& text) {
  if (setting.form == Written::kText) {
    fan.*setting.text = text;
  } else {
    fan.*setting.number = Parse_Long(text);
  }
}

std::string Text_Of(const FanState& fan, const FanSetting& setting) {
  return setting.form == Written::kText ? fan.*setting.text : Integer_Text(fan.*setting.number);
}

}  // namespace

void Read_Fan_Settings(Brizel& app, bool with_color) {
  for (const FanSetting& setting : kFanSettings) {
    // Compared by address, so the loop must bind by reference; a copy would never match.
    if (&setting == &kColorKey && !with_color) continue;
    Take(app.fan, setting, Get_Ini(app, setting.name));
  }
}

void Write_First_Run(Brizel& app) {
  Ini_Batch defaults(app);
  for (const FanSetting& setting : kFanSettings) {
    if (&setting != &kColorKey) Take(app.fan, setting, std::string(setting.first_run));
    Put_Ini(app, setting.name, std::string(setting.first_run));
  }
}

void Write_Fan_Settings(Brizel& app) {
  // Opens no batch itself: the rows reach the file together only when the caller holds an
  // Ini_Batch.
  for (const FanSetting& setting : kFanSettings) Put_Ini(app, setting.name, Text_Of(app.fan, setting));
}

StoredPlace Read_Place(Brizel& app, const PlaceKeys& place) {
  StoredPlace stored;
  stored.left_text = Get_Ini(app, place.left);
  stored.top_text = Get_Ini(app, place.top);
  stored.present = !stored.left_text.empty() && !stored.top_text.empty();
  return stored;
}

void Write_Place(Brizel& app, const PlaceKeys& place, float left, float top) {
  Put_Ini(app, place.left, Position_Text(left));
  Put_Ini(app, place.top, Position_Text(top));
}

}  // namespace brizel::app
