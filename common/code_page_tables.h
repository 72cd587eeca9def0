// The shape of the data in code_page_tables.cc, which
// common/make_code_page_tables.py writes.  Only code_page.cc reads it; the
// rest of the programs go through code_page.h.
#ifndef STIK_COMMON_CODE_PAGE_TABLES_H
#define STIK_COMMON_CODE_PAGE_TABLES_H

#include <cstddef>
#include <cstdint>

// Bytes 0x00-0x7F are ASCII in every page, so only the upper half is kept.
inline constexpr std::size_t kUpperHalfSize = 128;

struct CodePage {
  std::int32_t number;
  // The character of each byte from 0x80 up, or 0 where the page has none
  // (no page puts U+0000 in its upper half, so 0 is free to mean that).
  std::uint16_t upper_half[kUpperHalfSize];
  // The page's characters from the upper half in ascending order, and the
  // byte of each, for a binary search from character to byte.
  std::uint16_t sorted_characters[kUpperHalfSize];
  std::uint8_t sorted_bytes[kUpperHalfSize];
  std::uint8_t defined_count;  // how many of the sorted entries are used
  // Bit (b & 7) of label_starts[b >> 3] is set when byte 0x80 + b is a
  // letter, a digit or a symbol.
  std::uint8_t label_starts[kUpperHalfSize / 8];
  std::int16_t no_break_space;  // the byte of U+00A0, or -1
};

inline constexpr std::size_t kCodePageCount = 6;
extern const CodePage kCodePages[kCodePageCount];
// The number of each page, in the order of kCodePages, which is ascending.
extern const std::int32_t kCodePageNumbers[kCodePageCount];

// Canonical composition within the Basic Multilingual Plane: each key is
// base << 16 | mark, in ascending order, and kComposedCharacters[i] is what
// the pair of kCompositionKeys[i] composes to.
extern const std::size_t kCompositionCount;
extern const std::uint32_t kCompositionKeys[];
extern const std::uint16_t kComposedCharacters[];

// The letters of the Basic Multilingual Plane as ranges, kLetterFirst[i] to
// kLetterLast[i] inclusive, in ascending order.
extern const std::size_t kLetterRangeCount;
extern const std::uint16_t kLetterFirst[];
extern const std::uint16_t kLetterLast[];

#endif
