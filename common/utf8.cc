#include "common/utf8.h"

namespace {

// The range the second byte of a sequence must fall in, by its first byte:
// these bounds are what keep out overlong forms (E0, F0), surrogates (ED) and
// code points past U+10FFFF (F4).  Every later byte is 0x80-0xBF.
struct SecondByte {
  unsigned char low;
  unsigned char high;
};

constexpr SecondByte second_byte_range(unsigned char first) {
  if (first == 0xE0) return {0xA0, 0xBF};
  if (first == 0xED) return {0x80, 0x9F};
  if (first == 0xF0) return {0x90, 0xBF};
  if (first == 0xF4) return {0x80, 0x8F};
  return {0x80, 0xBF};
}

// The length of the sequence a first byte begins, or 0 for a byte that
// begins none (a continuation byte, C0 and C1, F5 up).
constexpr std::size_t sequence_length(unsigned char first) {
  if (first < 0x80) return 1;
  if (first < 0xC2) return 0;
  if (first < 0xE0) return 2;
  if (first < 0xF0) return 3;
  if (first < 0xF5) return 4;
  return 0;
}

}  // namespace

Utf8Character decode_utf8(const char* data, std::size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  unsigned char first = bytes[0];
  std::size_t length = sequence_length(first);
  if (length == 1) return {Utf8Status::Valid, 1, first};
  if (length == 0) return {Utf8Status::Invalid, 1, 0};
  char32_t code_point = first & (0x7Fu >> length);
  SecondByte second = second_byte_range(first);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == size) return {Utf8Status::Cut, static_cast<std::uint8_t>(i), 0};
    unsigned char next = bytes[i];
    unsigned char low = i == 1 ? second.low : 0x80;
    unsigned char high = i == 1 ? second.high : 0xBF;
    // The bytes so far are the maximal subpart: the byte that breaks the
    // sequence off is not passed over, since it may begin the next one.
    if (next < low || next > high) return {Utf8Status::Invalid, static_cast<std::uint8_t>(i), 0};
    code_point = code_point << 6 | (next & 0x3Fu);
  }
  return {Utf8Status::Valid, static_cast<std::uint8_t>(length), code_point};
}

std::size_t encode_utf8(char32_t code_point, char* out) {
  if (code_point < 0x80) {
    out[0] = static_cast<char>(code_point);
    return 1;
  }
  if (code_point < 0x800) {
    out[0] = static_cast<char>(0xC0 | code_point >> 6);
    out[1] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 2;
  }
  if ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) return 0;
  if (code_point < 0x10000) {
    out[0] = static_cast<char>(0xE0 | code_point >> 12);
    out[1] = static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    out[2] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | code_point >> 18);
  out[1] = static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
  out[2] = static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
  out[3] = static_cast<char>(0x80 | (code_point & 0x3F));
  return 4;
}

std::size_t without_partial_utf8(const char* text, std::size_t length) {
  std::size_t lead = length;
  std::size_t continuations = 0;
  while (lead > 0 && continuations < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0U) == 0x80U) {
    --lead;
    ++continuations;
  }
  if (lead == 0 || continuations >= 4) return length;
  auto first = static_cast<unsigned char>(text[lead - 1]);
  std::size_t needed = first >= 0xF8 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  return continuations + 1 < needed ? lead - 1 : length;
}
