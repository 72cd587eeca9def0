// UTF-8 a character at a time, strictly: no overlong forms, no surrogates,
// nothing above U+10FFFF.  Label files come from anywhere, so an invalid
// sequence is an everyday thing, reported as Unicode recommends (each
// maximal subpart of a sequence that cannot be completed is one error), and
// one that the end of the bytes cuts short is told apart from it, so that a
// reader can wait for the bytes that follow.
#ifndef STIK_COMMON_UTF8_H
#define STIK_COMMON_UTF8_H

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kMaxUtf8Length = 4;

enum class Utf8Status : std::uint8_t {
  Valid,    // a whole character
  Invalid,  // bytes that begin no character, or a sequence broken off
  Cut,      // a sequence that is sound so far but the bytes end within it
};

struct Utf8Character {
  Utf8Status status;
  // Valid: the character's length.  Invalid: the bytes to pass over, the
  // maximal subpart (from 1 to 3).  Cut: all the bytes there were.
  std::uint8_t length;
  char32_t code_point;  // Valid only
};

// Decodes the character that data begins with; size must be at least 1.
Utf8Character decode_utf8(const char* data, std::size_t size);

// The length of text without an incomplete UTF-8 sequence at its end (a
// lead byte followed by fewer continuation bytes than it announces), so that
// text cut there ends with a whole character.  Bytes that are no UTF-8 are
// left as they are.
std::size_t without_partial_utf8(const char* text, std::size_t length);

// Writes code_point as UTF-8 to out and returns its length, or writes
// nothing and returns 0 if code_point is a surrogate or above U+10FFFF.
std::size_t encode_utf8(char32_t code_point, char* out);

#endif
