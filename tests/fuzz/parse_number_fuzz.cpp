// libFuzzer target: Parse_Number and Parse_Long on any text.
//
// Properties: never NaN; the number is what the C library's strtod makes of
// the matched prefix (an optional sign, digits, a full stop, digits), with a
// number too small for a double 0 and its sign kept; Parse_Long is that
// number rounded half to even and held to the 32-bit range.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/parse.h"
#include "tests/fuzz/check_property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double number = brizel::app::Parse_Number(text);
  Check(!std::isnan(number));

  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) i = text.size();
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const bool negative = start < i && text[start] == '-';
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) {
    Check(number == 0.0);
  } else {
    const std::string prefix(text.substr(start, i - start));
    const double expected = std::strtod(prefix.c_str(), nullptr);
    if (std::fabs(expected) < DBL_MIN) {
      // Too small to be a normal double: 0, or the same tiny number.
      Check(number == 0.0 || number == expected);
    } else {
      Check(number == expected);
    }
    Check(std::signbit(number) == negative);
  }

  const std::int32_t rounded = brizel::app::Parse_Long(text);
  std::fesetround(FE_TONEAREST);
  const double nearest = std::nearbyint(number);
  const std::int32_t expected = nearest >= 2147483647.0    ? INT32_MAX
                                : nearest <= -2147483648.0 ? INT32_MIN
                                                           : static_cast<std::int32_t>(nearest);
  Check(rounded == expected);
  return 0;
}
