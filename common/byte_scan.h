// Finding the first of three bytes in a run of text, as many bytes at a time
// as the processor compares at once: a CSV field's text runs to its
// separator, a quote or a line break.
#ifndef STIK_COMMON_BYTE_SCAN_H
#define STIK_COMMON_BYTE_SCAN_H

#include <cstddef>

#include "common/byte_words.h"

#if defined(__SSE2__)
#include "common/byte_scan-sse2.h"
#else
#include "common/byte_scan-plain.h"
#endif

// The place of the first byte from data + at up to data + end that is a, b
// or c; where none is, a place no more than seven bytes short of end, from
// which the rest is for the caller to look at a byte at a time.  Not a byte
// from end on is read.
inline std::size_t find_first_of_three(const char* data, std::size_t at, std::size_t end, char a, char b, char c) {
  if (byte_scan::find_in_vectors(data, at, end, a, b, c)) return at;
  using namespace byte_words;
  for (; end - at >= kWordBytes; at += kWordBytes) {
    Word word = load(data + at);
    Word marks = bytes_equal(word, a) | bytes_equal(word, b) | bytes_equal(word, c);
    if (marks != 0) return at + first_marked(marks);
  }
  return at;
}

#endif
