// Looking at text eight bytes at a time in plain C++: a machine word is
// loaded from any address, the bytes of it that equal a given byte are
// marked, and the first mark found in the order the bytes stand in memory,
// whichever way round the machine keeps the bytes of a word.
#ifndef STIK_COMMON_BYTE_WORDS_H
#define STIK_COMMON_BYTE_WORDS_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace byte_words {

using Word = std::uint64_t;
inline constexpr std::size_t kWordBytes = sizeof(Word);
inline constexpr Word kOnes = 0x0101010101010101U;
inline constexpr Word kHigh = 0x8080808080808080U;
inline constexpr Word kLow7 = 0x7F7F7F7F7F7F7F7FU;

// The eight bytes at data, from any address.
inline Word load(const char* data) {
  Word word;
  std::memcpy(&word, data, sizeof word);
  return word;
}

// The word with 0x80 in each byte of word that is zero and 0 in every other
// byte.  Each byte is judged alone, with no carry from its neighbours, so no
// byte is ever marked falsely, whatever its value (0x80 and up included).
constexpr Word zero_bytes(Word word) { return ~(((word & kLow7) + kLow7) | word) & kHigh; }

// The bytes of word that equal c, marked as zero_bytes marks them.
constexpr Word bytes_equal(Word word, char c) {
  return zero_bytes(word ^ (kOnes * static_cast<unsigned char>(c)));
}

// How many bytes marks marks.
constexpr std::size_t count_marked(Word marks) { return static_cast<std::size_t>(((marks >> 7) * kOnes) >> 56); }

// The place in memory, from 0, of the first byte that marks marks, which
// must mark one.
constexpr std::size_t first_marked(Word marks) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
  } else {
    return static_cast<std::size_t>(std::countl_zero(marks)) / 8;
  }
}

// The marks of marks, one bit a byte: bit i for the byte at place i in
// memory.
constexpr unsigned bits_of_marked(Word marks) {
  // Each multiplier moves the top bit of byte k, once shifted down to its
  // bottom bit, to the bit of the top byte that stands for it; no two land
  // on one bit, so nothing carries.
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<unsigned>((((marks >> 7) * 0x0102040810204080U) >> 56) & 0xFF);
  } else {
    return static_cast<unsigned>((((marks >> 7) * 0x8040201008040201U) >> 56) & 0xFF);
  }
}

}  // namespace byte_words

#endif
