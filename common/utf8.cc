#include "common/utf8.h"

#include "common/code_page.h"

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

}  // namespace

Utf8Character decode_utf8(const char* data, std::size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  unsigned char first = bytes[0];
  std::size_t length = utf8_sequence_length(first);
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

std::size_t without_cut_sequence(std::string_view text) {
  // A cut sequence begins at most three bytes from the end.
  std::size_t from = text.size() > kMaxUtf8Length - 1 ? text.size() - (kMaxUtf8Length - 1) : 0;
  for (std::size_t at = text.size(); at > from; --at) {
    auto byte = static_cast<unsigned char>(text[at - 1]);
    if ((byte & 0xC0U) == 0x80U) continue;
    Utf8Character c = decode_utf8(text.data() + at - 1, text.size() - (at - 1));
    return c.status == Utf8Status::Cut ? at - 1 : text.size();
  }
  return text.size();
}

bool looks_like_utf8(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) return true;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (at > 0 && text[at - 1] != '\n') continue;
    if (static_cast<unsigned char>(text[at]) < 0x80) continue;
    Utf8Character c = decode_utf8(text.data() + at, text.size() - at);
    if (c.status == Utf8Status::Valid && is_letter(c.code_point)) return true;
  }
  return false;
}

bool is_visible(char32_t code_point) {
  // The ranges of Unicode's controls, spaces, line and paragraph separators
  // and format characters, in ascending order.
  struct Range {
    char32_t first;
    char32_t last;
  };
  static constexpr Range kInvisible[] = {
      {0x0000, 0x0020}, {0x007F, 0x00A0}, {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C},
      {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x1680, 0x1680}, {0x180E, 0x180E}, {0x2000, 0x200F},
      {0x2028, 0x202F}, {0x205F, 0x2064}, {0x2066, 0x206F}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF},
      {0xFFF9, 0xFFFB},
  };
  for (const Range& range : kInvisible) {
    if (code_point < range.first) return true;
    if (code_point <= range.last) return false;
  }
  return true;
}
