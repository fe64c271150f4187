// The choice of the one whole-number scale k of a run (platform/screen_scale.h),
// made once at start in this order: "--scale N" on the command line, then
// BRIZEL_SCALE, then a toolkit's scale factor the user set, then the
// display's dots per inch as the nearest whole multiple of 96.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_scale.h"

namespace brizel::app {

using platform::kMaxScale;

// The scale a text asks for: a number, rounded to the nearest whole one, in
// 1..kMaxScale; 0 for a text that is not such a number.
inline int ScaleFromText(const std::string& text) {
  if (text.empty()) return 0;
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(begin, &end);
  if (end == begin || *end != '\0' || errno != 0 || !std::isfinite(value)) return 0;
  const long k = std::lround(value);
  return k >= 1 && k <= kMaxScale ? static_cast<int>(k) : 0;
}

// The nearest whole multiple of 96 dots per inch, at least 1 (and at most kMaxScale).
inline int ScaleFromDpi(double dpi) {
  if (!(dpi > 0) || !std::isfinite(dpi)) return 1;
  const long k = std::lround(dpi / 96.0);
  return static_cast<int>(k < 1 ? 1 : k > kMaxScale ? kMaxScale : k);
}

// The scale option where it stands in the arguments: "--scale N" (N whatever
// it is, two words), "--scale=N", or a "--scale" at the end, which asks for
// nothing. The one place the option's form is known.
struct ScaleOption {
  std::size_t words = 0;  // 0: no scale option at this argument
  std::string value;
};
inline ScaleOption ScaleOptionAt(const std::vector<std::string>& arguments, std::size_t i) {
  static constexpr std::string_view kName = "--scale", kNameIs = "--scale=";
  const std::string& a = arguments[i];
  if (a == kName) {
    if (i + 1 < arguments.size()) return {2, arguments[i + 1]};
    return {1, {}};
  }
  if (a.rfind(kNameIs, 0) == 0) return {1, a.substr(kNameIs.size())};
  return {};
}

// Takes every scale option out of the arguments, so that N is never read as
// a colour. The N of the last one; 0 when there is none, or -1 when the last
// one gives no scale 1..kMaxScale.
inline int TakeScaleArgument(std::vector<std::string>& arguments) {
  int scale = 0;
  for (std::size_t i = 0; i < arguments.size();) {
    const ScaleOption option = ScaleOptionAt(arguments, i);
    if (option.words == 0) {
      ++i;
      continue;
    }
    const int k = ScaleFromText(option.value);
    scale = k > 0 ? k : -1;
    arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                    arguments.begin() + static_cast<std::ptrdiff_t>(i + option.words));
  }
  return scale;
}

// The scale of the run, from what TakeScaleArgument gave, the texts of
// BRIZEL_SCALE and of the toolkit's scale factor (null or empty when unset),
// and the display's dots per inch. A text that gives no scale is passed over.
inline int ChooseScale(int argument, const char* brizel_scale, const char* toolkit_factor,
                       double dpi) {
  if (argument > 0) return argument;
  if (brizel_scale && *brizel_scale) {
    if (const int k = ScaleFromText(brizel_scale)) return k;
  }
  if (toolkit_factor && *toolkit_factor) {
    if (const int k = ScaleFromText(toolkit_factor)) return k;
  }
  return ScaleFromDpi(dpi);
}

}  // namespace brizel::app
