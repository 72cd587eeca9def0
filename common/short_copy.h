// Copying or setting the few bytes of a row of a label without a call of
// the C library: a row is rarely longer than a few dozen bytes, where the call
// and its choice of a way to copy cost more than the copy.
#ifndef STIK_COMMON_SHORT_COPY_H
#define STIK_COMMON_SHORT_COPY_H

#include <cstddef>
#include <cstring>

// Copies size bytes from from to to, as memcpy does (the two do not
// overlap).  Up to 32 bytes are copied as two pieces of a fixed size, from
// the first byte and to the last, which may overlap each other: not a byte
// outside either range is read or written.
inline void copy_short(char* to, const char* from, std::size_t size) {
  if (size >= 16) {
    if (size > 32) {
      std::memcpy(to, from, size);
      return;
    }
    char head[16];
    char tail[16];
    std::memcpy(head, from, 16);
    std::memcpy(tail, from + size - 16, 16);
    std::memcpy(to, head, 16);
    std::memcpy(to + size - 16, tail, 16);
  } else if (size >= 8) {
    char head[8];
    char tail[8];
    std::memcpy(head, from, 8);
    std::memcpy(tail, from + size - 8, 8);
    std::memcpy(to, head, 8);
    std::memcpy(to + size - 8, tail, 8);
  } else if (size >= 4) {
    char head[4];
    char tail[4];
    std::memcpy(head, from, 4);
    std::memcpy(tail, from + size - 4, 4);
    std::memcpy(to, head, 4);
    std::memcpy(to + size - 4, tail, 4);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// Sets size bytes at to to c, as memset does, in the same way.
inline void set_short(char* to, char c, std::size_t size) {
  if (size >= 16) {
    if (size > 32) {
      std::memset(to, c, size);
      return;
    }
    std::memset(to, c, 16);
    std::memset(to + size - 16, c, 16);
  } else if (size >= 8) {
    std::memset(to, c, 8);
    std::memset(to + size - 8, c, 8);
  } else if (size >= 4) {
    std::memset(to, c, 4);
    std::memset(to + size - 4, c, 4);
  } else if (size > 0) {
    to[0] = c;
    to[size / 2] = c;
    to[size - 1] = c;
  }
}

#endif
