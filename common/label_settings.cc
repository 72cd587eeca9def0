#include "common/label_settings.h"

namespace {

// The white space that atoi skips: space and tab through carriage return.
bool is_atoi_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int16_t option_number(const char* text) {
  while (is_atoi_space(*text)) ++text;
  bool negative = false;
  if ((*text == '+' || *text == '-') && is_digit(text[1])) {
    negative = *text == '-';
    ++text;
  }
  // Only the low 16 bits of the number are kept.  The digits gather in 32
  // bits, wrapping there as they may; since 2^32 is a multiple of 2^16, the
  // wrapping cannot change those 16 bits, and any number of digits gives the
  // value modulo 65536.
  std::uint32_t value = 0;
  while (is_digit(*text)) {
    value = value * 10U + static_cast<std::uint32_t>(*text - '0');
    ++text;
  }
  if (negative) value = 0U - value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFU));
}
