// The settings file: the executable's name with ".ini", beside it.
// Each call is one complete read or write; nothing is cached.
#pragma once

#include <string>

#include "app/brizel.h"

namespace brizel::app {

// The file's path, worked out afresh on every call.
std::string Ini_Path(Brizel& app);

// The stored value, trimmed of spaces; empty when missing.
std::string Get_Ini(Brizel& app, const std::string& section, const std::string& key);
void Put_Ini(Brizel& app, const std::string& section, const std::string& key,
             const std::string& value);

// How numbers are written: integers as plain decimal; window positions
// (single precision twips) with at most seven significant digits.
std::string Integer_Text(std::int32_t value);
std::string Position_Text(float value);

}  // namespace brizel::app
