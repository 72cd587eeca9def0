// find_first_of_three's first pass on processors with SSE2 (every x86-64):
// sixteen bytes compared with each of the three at once.
#ifndef STIK_COMMON_BYTE_SCAN_SSE2_H
#define STIK_COMMON_BYTE_SCAN_SSE2_H

#include <emmintrin.h>

#include <bit>
#include <cstddef>

namespace byte_scan {

// Passes over the whole sixteen-byte pieces from data + at that hold none
// of a, b and c, up to end: true with at the place of the first of them in
// the piece that holds one, or false with at where the pieces end.
inline bool find_in_vectors(const char* data, std::size_t& at, std::size_t end, char a, char b, char c) {
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const __m128i vc = _mm_set1_epi8(c);
  for (; end - at >= 16; at += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, va), _mm_cmpeq_epi8(bytes, vb)),
                                 _mm_cmpeq_epi8(bytes, vc));
    auto marks = static_cast<unsigned>(_mm_movemask_epi8(found));
    if (marks != 0) {
      at += static_cast<std::size_t>(std::countr_zero(marks));
      return true;
    }
  }
  return false;
}

}  // namespace byte_scan

#endif
