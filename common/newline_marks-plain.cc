/*
 * Packs newline positions into 64-bit words, eight bytes a step, and finishes a partial block byte
 * by byte; without SSE2 it also supplies mark_newlines.
 */
#include "common/newline_marks.h"

#include "common/byte_words.h"

void mark_newlines_plain(const char* data, std::size_t size, std::uint64_t* marks) {
  std::size_t at = 0;
  for (; at + 64 <= size; at += 64) {
    std::uint64_t bits = 0;
    for (std::size_t word = 0; word < 8; ++word) {
      byte_words::Word newlines = byte_words::bytes_equal(byte_words::load(data + at + word * 8), '\n');
      bits |= std::uint64_t{byte_words::bits_of_marked(newlines)} << (word * 8);
    }
    marks[at / 64] = bits;
  }
  // A size of 128 has room for two words only, so storing a third, even zero, would overrun marks.
  if (at == size) return;
  std::uint64_t bits = 0;
  for (std::size_t i = 0; at + i < size; ++i) bits |= std::uint64_t{data[at + i] == '\n' ? 1U : 0U} << i;
  marks[at / 64] = bits;
}

#if !defined(__SSE2__)
void mark_newlines(const char* data, std::size_t size, std::uint64_t* marks) {
  mark_newlines_plain(data, size, marks);
}
#endif
