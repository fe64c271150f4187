#include "app/ranges.h"

#include "app/settings_schema.h"

namespace brizel::app {

namespace {

bool In_Range(const FanSetting& setting, std::int32_t value) {
  return value >= setting.least && value <= setting.most;
}

}  // namespace

void Keep_Color_In_Range(FanState& fan) {
  if (!In_Range(kColorKey, fan.nColor)) fan.nColor = 0;
}

void Keep_Settings_In_Range(FanState& fan) {
  if (!In_Range(Setting_Of(&FanState::nSpeed), fan.nSpeed)) {
    fan.nSpeed = 2;
    fan.nPower = POWER_OFF;
  }
  for (const FanSetting& setting : kFanSettings) {
    if (setting.number && setting.outside && !In_Range(setting, fan.*setting.number)) {
      fan.*setting.number = *setting.outside;
    }
  }
  if (fan.nKubiSwitch == 1) {
    // The fixed head takes the group of six that holds START: 0..95 do.
    if (fan.nKubiStart < 0 || fan.nKubiStart > 95) fan.nKubiStart = 1;
  } else {
    // Used as stored: the loop must keep the index within 0..95, and the
    // first index shown (START itself) must be one of them.
    const bool usable = fan.nKubiStart >= 1 && fan.nKubiStart <= 95 &&
                        fan.nKubiEnd >= fan.nKubiStart && fan.nKubiEnd <= 96;
    if (!usable) {
      fan.nKubiStart = 1;
      fan.nKubiEnd = 96;
    }
  }
}

}  // namespace brizel::app
