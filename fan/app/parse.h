// Text to numbers: every number the fan reads from text goes through here.
#pragma once

#include <cstdint>
#include <string_view>

namespace brizel::app {

// The number the text begins with: an optional sign, decimal digits, an
// optional fraction after a full stop; the rest is ignored. Spaces before the
// number are skipped. Text that does not begin with a number gives 0. A
// number too large for a double gives infinity, one too small to tell from 0
// gives 0 (-0 for a negative text).
double Parse_Number(std::string_view text);

// Parse_Number, then the nearest integer, a half to the even one. A number
// beyond the 32-bit range gives the nearest end of that range.
std::int32_t Parse_Long(std::string_view text);

// Whether the text begins with a number as Parse_Number reads one, so that
// its 0 is the text's own and not the 0 of text that holds none.
bool Begins_With_Number(std::string_view text);

}  // namespace brizel::app
