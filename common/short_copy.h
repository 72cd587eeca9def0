// Copying or setting the few bytes of a row of a label without a call of
// the C library: a row is rarely longer than a few dozen bytes, where the call
// and its choice of a way to copy cost more than the copy.
#ifndef STIK_COMMON_SHORT_COPY_H
#define STIK_COMMON_SHORT_COPY_H

#include <cstddef>
#include <cstring>

namespace short_copy {

// The first and the last n bytes of size (n <= size <= 2n) from from, copied
// to to; what lies between is in one of the two.
template <std::size_t n>
inline void copy_ends(char* to, const char* from, std::size_t size) {
  char head[n];
  char tail[n];
  std::memcpy(head, from, n);
  std::memcpy(tail, from + size - n, n);
  std::memcpy(to, head, n);
  std::memcpy(to + size - n, tail, n);
}

// The first and the last n bytes of size (n <= size <= 2n) at to set to c.
template <std::size_t n>
inline void set_ends(char* to, char c, std::size_t size) {
  std::memset(to, c, n);
  std::memset(to + size - n, c, n);
}

}  // namespace short_copy

// Copies size bytes from from to to, as memcpy does (the two do not
// overlap).  Up to 32 bytes are copied as two pieces of a fixed size, from
// the first byte and to the last, which may overlap each other: not a byte
// outside either range is read or written.
inline void copy_short(char* to, const char* from, std::size_t size) {
  if (size > 32) {
    std::memcpy(to, from, size);
  } else if (size >= 16) {
    short_copy::copy_ends<16>(to, from, size);
  } else if (size >= 8) {
    short_copy::copy_ends<8>(to, from, size);
  } else if (size >= 4) {
    short_copy::copy_ends<4>(to, from, size);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// Sets size bytes at to to c, as memset does, in the same way.
inline void set_short(char* to, char c, std::size_t size) {
  if (size > 32) {
    std::memset(to, c, size);
  } else if (size >= 16) {
    short_copy::set_ends<16>(to, c, size);
  } else if (size >= 8) {
    short_copy::set_ends<8>(to, c, size);
  } else if (size >= 4) {
    short_copy::set_ends<4>(to, c, size);
  } else if (size > 0) {
    to[0] = c;
    to[size / 2] = c;
    to[size - 1] = c;
  }
}

#endif
