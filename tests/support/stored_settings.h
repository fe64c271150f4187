// A settings file as a test stores it before the program starts, made from
// the settings schema: every key of the fan's state at its first-run value,
// in the order the program writes them, with what the test changes over
// them. A test says only what differs from the first run's file:
//
//   StoredSettings({"FAN/POWER=0", "KUBI/HEI=1", "Location/Left=3000", "Location/Top=4500"})
//
// Each change is "section/key=value", as the sim records a write; the
// places ("Location", "LocationR") are written only when changed. A key the
// schema does not hold is refused (std::invalid_argument).
#pragma once

#include <string>
#include <vector>

namespace brizel::testsupport {

// The line ends of the file: a Windows editor's, or a Linux one's.
enum class LineEnd { kCrLf, kLf };

std::string StoredSettings(const std::vector<std::string>& changes = {},
                           LineEnd line_end = LineEnd::kCrLf);

}  // namespace brizel::testsupport
