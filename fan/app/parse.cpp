#include "app/parse.h"

#include <charconv>
#include <cmath>

#include "app/rounding.h"

namespace brizel::app {

double Parse_Number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  auto is_digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  bool any = false;
  bool whole_part = false;  // a digit other than 0 before the full stop
  while (is_digit(i)) whole_part |= text[i] != '0', ++i, any = true;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (is_digit(i)) ++i, any = true;
  }
  if (!any) return 0.0;
  // Only what was matched above goes to from_chars: plain decimal, no
  // exponent, no locale.
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + i, value,
                                            std::chars_format::fixed);
  (void)end;
  // Out of range is too large with a whole part, too small (a tiny fraction)
  // without one: that is 0, not infinity.
  if (error == std::errc::result_out_of_range) value = whole_part ? HUGE_VAL : 0.0;
  return negative ? -value : value;
}

std::int32_t Parse_Long(std::string_view text) { return RoundHalfEven(Parse_Number(text)); }

bool Begins_With_Number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

}  // namespace brizel::app
