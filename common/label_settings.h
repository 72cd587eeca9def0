// The label geometry and copy count that every program takes from its
// command line, and the rule by which an option's number is read.
#ifndef STIK_COMMON_LABEL_SETTINGS_H
#define STIK_COMMON_LABEL_SETTINGS_H

#include <cstdint>

struct LabelSettings {
  std::int16_t lines;        // text lines per label (-L)
  std::int16_t columns;      // characters per label line (-C)
  std::int16_t blanks;       // blank lines written after each label (-B)
  std::int16_t label_count;  // labels to print (-N)
};

// Reads the number of an option the way the C library's atoi does, and keeps
// the low 16 bits of the result as a signed value, so 65536 reads as 0 and
// 40000 as -25536.  Anything after the digits is ignored; no digits give 0.
std::int16_t option_number(const char* text);
// The same number kept in 32 bits, for counts that may pass 32767: the
// digits gather in 32 bits with no overflow test, as atoi's do.
std::int32_t option_number_wide(const char* text);
// The low 16 bits of value, as a signed value: what a 16-bit setting keeps
// of a number.  Since 2^32 is a multiple of 2^16, the wrapping of a wide
// number cannot change those 16 bits.
constexpr std::int16_t low_16_bits(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFU));
}

#endif
