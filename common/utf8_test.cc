#include "common/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Decodes all of bytes and spells out what came of it: U+XXXX for each
// character, !N for an invalid sequence of N bytes, ~N for a cut one.
std::string decode_all(const std::string& bytes) {
  std::string result;
  std::size_t i = 0;
  while (i < bytes.size()) {
    Utf8Character c = decode_utf8(bytes.data() + i, bytes.size() - i);
    char item[16];
    if (c.status == Utf8Status::Valid) {
      std::snprintf(item, sizeof item, "U+%04X", static_cast<unsigned>(c.code_point));
    } else {
      std::snprintf(item, sizeof item, "%c%u", c.status == Utf8Status::Cut ? '~' : '!', unsigned{c.length});
    }
    if (!result.empty()) result += ' ';
    result += item;
    EXPECT_GE(c.length, 1) << bytes;
    i += c.length;
  }
  return result;
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  const char* decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Utf8DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesAsUnicodeSays) { EXPECT_EQ(decode_all(GetParam().bytes), GetParam().decoded); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    testing::Values(
        DecodeCase{"nul_and_ascii", std::string("\0A\x7F", 3), "U+0000 U+0041 U+007F"},
        DecodeCase{"two_byte_ends", "\xC2\x80\xDF\xBF", "U+0080 U+07FF"},
        DecodeCase{"three_byte_ends", "\xE0\xA0\x80\xEF\xBF\xBF", "U+0800 U+FFFF"},
        DecodeCase{"around_surrogates", "\xED\x9F\xBF\xEE\x80\x80", "U+D7FF U+E000"},
        DecodeCase{"four_byte_ends", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "U+10000 U+10FFFF"},
        // Each byte of an overlong form is an error of its own: none of them
        // begins anything that could be completed.
        DecodeCase{"overlong_two", "\xC0\x80\xC1\xBF", "!1 !1 !1 !1"},
        DecodeCase{"overlong_three", "\xE0\x80\x80\xE0\x9F\xBF", "!1 !1 !1 !1 !1 !1"},
        DecodeCase{"overlong_four", "\xF0\x80\x80\x80\xF0\x8F\xBF\xBF", "!1 !1 !1 !1 !1 !1 !1 !1"},
        DecodeCase{"surrogate", "\xED\xA0\x80\xED\xBF\xBF", "!1 !1 !1 !1 !1 !1"},
        DecodeCase{"past_u10ffff", "\xF4\x90\x80\x80\xF5\x80\x80\x80\xFF", "!1 !1 !1 !1 !1 !1 !1 !1 !1"},
        DecodeCase{"lone_continuations", "\x80\xBF" "A", "!1 !1 U+0041"},
        // A sound start broken off by a byte that cannot continue it is one
        // error, and that byte is read afresh.
        DecodeCase{"broken_off", "\xE1\x80" "A" "\xF1\x80\x80\xC3\xA9", "!2 U+0041 !3 U+00E9"},
        // Unicode's own example of maximal subparts (table 3-8).
        DecodeCase{"unicode_example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                   "U+0061 !3 !2 !1 U+0062 !1 U+0063 !1 !1 U+0064"},
        DecodeCase{"cut_two", "A\xC3", "U+0041 ~1"},
        DecodeCase{"cut_three", "\xE2\x82", "~2"},
        DecodeCase{"cut_four", "\xF0\x9F\x98", "~3"},
        // Bytes that are already wrong are invalid, not cut, even at the end.
        DecodeCase{"wrong_before_the_end", "\xE0\x80", "!1 !1"},
        DecodeCase{"surrogate_before_the_end", "\xED\xA0", "!1 !1"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Utf8EncodeTest, WritesTheShortestForm) {
  struct {
    char32_t code_point;
    std::string bytes;
  } const cases[] = {{0, std::string(1, '\0')},
                     {0x41, "A"},
                     {0x80, "\xC2\x80"},
                     {0x7FF, "\xDF\xBF"},
                     {0x800, "\xE0\xA0\x80"},
                     {0x20AC, "\xE2\x82\xAC"},
                     {0xFFFD, "\xEF\xBF\xBD"},
                     {0x10000, "\xF0\x90\x80\x80"},
                     {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
  for (const auto& c : cases) {
    char out[kMaxUtf8Length] = {};
    std::size_t length = encode_utf8(c.code_point, out);
    EXPECT_EQ(std::string(out, length), c.bytes) << std::hex << static_cast<unsigned>(c.code_point);
  }
}

TEST(Utf8EncodeTest, RefusesWhatIsNoCharacter) {
  for (char32_t code_point : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
    char out[kMaxUtf8Length] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(encode_utf8(code_point, out), 0u) << std::hex << static_cast<unsigned>(code_point);
    EXPECT_EQ(std::string(out, 4), "xxxx");
  }
}

// Every scalar value goes out and comes back the same, at the length its
// first byte promises.
TEST(Utf8EncodeTest, EveryCharacterDecodesToItself) {
  for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    if (code_point == 0xD800) code_point = 0xE000;
    char out[kMaxUtf8Length];
    std::size_t length = encode_utf8(code_point, out);
    Utf8Character back = decode_utf8(out, length);
    ASSERT_EQ(back.status, Utf8Status::Valid) << std::hex << static_cast<unsigned>(code_point);
    ASSERT_EQ(back.length, length);
    ASSERT_EQ(back.code_point, code_point);
    if (length > 1) {
      ASSERT_EQ(decode_utf8(out, length - 1).status, Utf8Status::Cut) << std::hex << static_cast<unsigned>(code_point);
    }
  }
}

}  // namespace
