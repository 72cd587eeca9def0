// UTF-8 a character at a time, strictly: no overlong forms, no surrogates,
// nothing above U+10FFFF.  Label files come from anywhere, so an invalid
// sequence is an everyday thing, reported as Unicode recommends (each
// maximal subpart of a sequence that cannot be completed is one error), and
// one that the end of the bytes cuts short is told apart from it.
#ifndef STIK_COMMON_UTF8_H
#define STIK_COMMON_UTF8_H

#include <cstddef>
#include <cstdint>

#include <string_view>

// The most bytes a character takes.
inline constexpr std::size_t kMaxUtf8Length = 4;
// What a text in UTF-8 may begin with to say that it is UTF-8; it is no
// character of the text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class Utf8Status : std::uint8_t {
  Valid,    // a whole character
  Invalid,  // bytes that begin no character, or a sequence broken off
  Cut,      // a sequence that is sound so far but the bytes end within it
};

// The length of the sequence a first byte begins, or 0 for a byte that
// begins none (a continuation byte, C0 and C1, F5 up).
constexpr std::size_t utf8_sequence_length(unsigned char first) {
  if (first < 0x80) return 1;
  if (first < 0xC2) return 0;
  if (first < 0xE0) return 2;
  if (first < 0xF0) return 3;
  if (first < 0xF5) return 4;
  return 0;
}

struct Utf8Character {
  Utf8Status status;
  // Valid: the character's length.  Invalid: the bytes to pass over, the
  // maximal subpart (from 1 to 3).  Cut: all the bytes there were.
  std::uint8_t length;
  char32_t code_point;  // Valid only
};

// Decodes the character that data begins with; size must be at least 1.
Utf8Character decode_utf8(const char* data, std::size_t size);

// Writes code_point as UTF-8 to out and returns its length, or writes
// nothing and returns 0 if code_point is a surrogate or above U+10FFFF.
std::size_t encode_utf8(char32_t code_point, char* out);

// Whether a character shows when it is printed: any letter, digit, mark,
// punctuation or symbol; not a control character, a space of any width
// (the no-break space among them) or an invisible formatting character.
bool is_visible(char32_t code_point);

// Whether text, the start of a file, plainly is UTF-8: it begins with a
// byte order mark, or a line of it with a letter from beyond ASCII.
bool looks_like_utf8(std::string_view text);

// The length of text without a sequence at its end that the end cuts short:
// what text may be cut to without leaving part of a character.
std::size_t without_cut_sequence(std::string_view text);

#endif
