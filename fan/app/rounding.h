// Float to integer the way the fan does it everywhere: to the nearest whole
// number, a half going to the even neighbour; out of range saturates.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace brizel::app {

inline std::int32_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::nearbyint(value);  // the default rounding mode: ties to even
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

}  // namespace brizel::app
