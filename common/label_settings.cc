#include "common/label_settings.h"

namespace {

// The white space that atoi skips: space and tab through carriage return.
bool is_atoi_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t option_number_wide(const char* text) {
  while (is_atoi_space(*text)) ++text;
  bool negative = false;
  if ((*text == '+' || *text == '-') && is_digit(text[1])) {
    negative = *text == '-';
    ++text;
  }
  // The digits gather in 32 bits, wrapping there as they may, in unsigned
  // arithmetic; the result is the number modulo 2^32, as a signed value.
  std::uint32_t value = 0;
  while (is_digit(*text)) {
    value = value * 10U + static_cast<std::uint32_t>(*text - '0');
    ++text;
  }
  if (negative) value = 0U - value;
  return static_cast<std::int32_t>(value);
}

std::int16_t option_number(const char* text) {
  // Any number of digits gives the value modulo 65536.
  return low_16_bits(option_number_wide(text));
}
