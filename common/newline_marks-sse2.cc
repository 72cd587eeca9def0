// mark_newlines for processors with SSE2 (every x86-64): sixteen bytes are
// compared at once and their marks gathered into bits by one instruction.
#include "common/newline_marks.h"

#if defined(__SSE2__)
#include <emmintrin.h>

// On a cache line of its own, as the loops of the text input that use it
// are (common/text_input.cc).
[[gnu::aligned(64)]] void mark_newlines(const char* data, std::size_t size, std::uint64_t* marks) {
  const __m128i newline = _mm_set1_epi8('\n');
  std::size_t whole = size / 64 * 64;
  for (std::size_t at = 0; at < whole; at += 64) {
    std::uint64_t bits = 0;
    for (std::size_t part = 0; part < 4; ++part) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + part * 16));
      auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
      bits |= std::uint64_t{found} << (part * 16);
    }
    marks[at / 64] = bits;
  }
  // The last, partial, word as the plain version marks it.
  if (whole < size) mark_newlines_plain(data + whole, size - whole, marks + whole / 64);
}
#endif
