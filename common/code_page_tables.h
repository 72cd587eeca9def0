// The shape of the data in code_page_tables.cc, which
// common/make_code_page_tables.py writes (it reads the sizes below from this
// file).  Only code_page.cc reads it; the rest of the programs go through
// code_page.h.
#ifndef STIK_COMMON_CODE_PAGE_TABLES_H
#define STIK_COMMON_CODE_PAGE_TABLES_H

#include <cstddef>
#include <cstdint>

// Bytes 0x00-0x7F are ASCII in every page, so only the upper half is kept.
inline constexpr std::size_t kUpperHalfSize = 128;

// From character to byte is a table in two levels: the characters below
// kPageCharacterLimit (every page has all of its own there) in blocks of
// kCharacterBlockSize, each page naming for each block one of kByteBlocks,
// which are shared where pages agree.  A lookup is two loads, whatever the
// text.
inline constexpr std::size_t kCharacterBlockSize = 64;
inline constexpr char32_t kPageCharacterLimit = 0x2800;
inline constexpr std::size_t kCharacterBlockCount = kPageCharacterLimit / kCharacterBlockSize;

// What a character that a page lacks prints as, for the characters of the
// Basic Multilingual Plane, in blocks of kSubstituteBlockSize: each page
// names for each block one of kSubstituteBlocks, which are shared where
// pages agree, and its entry for the character is 0 where the character
// prints as "?", or else i, for the page's bytes from kSubstituteEnds[i - 1]
// up to kSubstituteEnds[i] of kSubstituteBytes (none, for a character that
// prints as nothing).
inline constexpr std::size_t kSubstituteBlockSize = 64;
inline constexpr std::size_t kSubstituteBlockCount = 0x10000 / kSubstituteBlockSize;

struct CodePage {
  std::int32_t number;
  // The character of each byte from 0x80 up, or 0 where the page has none
  // (no page puts U+0000 in its upper half, so 0 is free to mean that).
  std::uint16_t upper_half[kUpperHalfSize];
  // For each block of characters, the one of kByteBlocks that holds the
  // byte of each of them; block 0 is all zeros.
  std::uint8_t byte_blocks[kCharacterBlockCount];
  // Bit (b & 7) of label_starts[b >> 3] is set when byte 0x80 + b is a
  // letter, a digit or a symbol.
  std::uint8_t label_starts[kUpperHalfSize / 8];
  std::int16_t no_break_space;  // the byte of U+00A0, or -1
  // For each block of characters, the one of kSubstituteBlocks that says
  // what each of them prints as where the page lacks it.
  std::uint8_t substitute_blocks[kSubstituteBlockCount];
};

inline constexpr std::size_t kCodePageCount = 6;
extern const CodePage kCodePages[kCodePageCount];
// The number of each page, in the order of kCodePages, which is ascending.
inline constexpr std::int32_t kCodePageNumbers[kCodePageCount] = {437, 850, 852, 858, 866, 1252};

// The byte of each character of a block, 0 where the page has none (the
// ASCII characters, which need no table, included).
extern const std::uint8_t kByteBlocks[][kCharacterBlockSize];

extern const std::uint16_t kSubstituteBlocks[][kSubstituteBlockSize];
extern const std::uint16_t kSubstituteEnds[];
extern const std::uint8_t kSubstituteBytes[];

// Canonical composition within the Basic Multilingual Plane: each key is
// base << 16 | mark, in ascending order, and kComposedCharacters[i] is what
// the pair of kCompositionKeys[i] composes to.
extern const std::size_t kCompositionCount;
extern const std::uint32_t kCompositionKeys[];
extern const std::uint16_t kComposedCharacters[];

// Which characters are ever second in a pair, as bitmaps of kMarkBlockSize
// characters: bit (c & 7) of kMarkBlocks[kMarkBlockOf[c / kMarkBlockSize]]
// [(c % kMarkBlockSize) >> 3].  Most characters, the letters of whole
// alphabets, are told at once that they compose with nothing.
inline constexpr std::size_t kMarkBlockSize = 256;
inline constexpr std::size_t kMarkBlockCount = 0x10000 / kMarkBlockSize;
extern const std::uint8_t kMarkBlockOf[kMarkBlockCount];
extern const std::uint8_t kMarkBlocks[][kMarkBlockSize / 8];

// The letters of the Basic Multilingual Plane as ranges, kLetterFirst[i] to
// kLetterLast[i] inclusive, in ascending order.
extern const std::size_t kLetterRangeCount;
extern const std::uint16_t kLetterFirst[];
extern const std::uint16_t kLetterLast[];

#endif
