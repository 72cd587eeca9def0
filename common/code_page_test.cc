#include "common/code_page.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "tests/support/iconv.h"
#include "tests/support/memory_streams.h"


namespace {

// The page of a number that is known to be one.
const CodePage& page(std::int32_t number) {
  const CodePage* found = find_code_page(number);
  EXPECT_NE(found, nullptr) << number;
  return *found;
}

// A character as people write it, for messages.
std::string hex(char32_t code_point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
  return text;
}

TEST(CodePageTest, KnowsTheSixPagesByNumberAndNothingElse) {
  std::vector<std::int32_t> numbers(code_page_numbers().begin(), code_page_numbers().end());
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{437, 850, 852, 858, 866, 1252}));
  for (std::int32_t number : numbers) EXPECT_EQ(code_page_number(page(number)), number);
  for (std::int32_t number : {0, 1, -437, 437 + 65536, 1251, 65001}) {
    EXPECT_EQ(find_code_page(number), nullptr) << number;
  }
}

// A few bytes of each page as the printers' manuals print them; the full
// comparison is with iconv below, which the cross builds cannot run.
TEST(CodePageTest, BytesAndCharactersBothWays) {
  struct {
    std::int32_t page;
    unsigned char byte;
    char32_t code_point;
  } const cases[] = {{437, 0x82, 0xE9},    {437, 0xE1, 0xDF},    {437, 0xB0, 0x2591}, {437, 0xFF, 0xA0},
                     {850, 0xD5, 0x131},   {858, 0xD5, 0x20AC},  {852, 0x8B, 0x151},  {852, 0x9D, 0x141},
                     {866, 0x80, 0x410},   {866, 0xF0, 0x401},   {1252, 0x80, 0x20AC}, {1252, 0x9F, 0x178},
                     {1252, 0xE9, 0xE9},   {1252, 'A', 'A'},     {437, 0x00, 0x00},   {866, 0x7F, 0x7F}};
  for (const auto& c : cases) {
    EXPECT_EQ(code_page_character(page(c.page), c.byte), c.code_point) << c.page << " " << int{c.byte};
    EXPECT_EQ(code_page_byte(page(c.page), c.code_point), c.byte) << c.page << " " << hex(c.code_point);
  }
  for (unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(code_page_character(page(1252), undefined), kNoCharacter) << int{undefined};
  }
  for (char32_t lacking : {char32_t{0x80}, char32_t{0x81}, char32_t{0x141}, char32_t{0x20AC}, char32_t{0xFFFF},
                           char32_t{0x1F600}, kNoCharacter}) {
    EXPECT_EQ(code_page_byte(page(437), lacking), -1) << hex(lacking);
  }
}

TEST(CodePageTest, LettersDigitsAndSymbolsStartALabel) {
  struct {
    std::int32_t page;
    unsigned char byte;
    bool starts;
  } const cases[] = {
      {437, 0x82, true},    // e acute, a letter
      {437, 0x9B, true},    // cent sign, a symbol
      {437, 0xB0, true},    // light shade, a symbol
      {437, 0xFD, true},    // superscript two, a number
      {437, 0xAD, false},   // inverted exclamation mark, punctuation
      {437, 0xAE, false},   // left guillemet, punctuation
      {437, 0xFF, false},   // no-break space
      {866, 0xE0, true},    // Cyrillic er
      {1252, 0x80, true},   // euro sign
      {1252, 0x96, false},  // en dash
      {1252, 0xA0, false},  // no-break space
      {1252, 0xAD, false},  // soft hyphen, a format character
      {1252, 0x81, false},  // undefined
      {1252, 'A', false},   // ASCII keeps the label file's own rule
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_page_starts_label(page(c.page), c.byte), c.starts) << c.page << " " << int{c.byte};
  }
}

// The tables of one page agree with one another: every letter starts a
// label, and the no-break space is the page's byte for U+00A0.
TEST(CodePageTest, TablesAgreeWithEachOther) {
  for (std::int32_t number : code_page_numbers()) {
    const CodePage& tested = page(number);
    for (int byte = 0x80; byte < 256; ++byte) {
      auto b = static_cast<unsigned char>(byte);
      char32_t code_point = code_page_character(tested, b);
      if (code_point == kNoCharacter) continue;
      EXPECT_EQ(code_page_byte(tested, code_point), byte) << number << " " << byte;
      if (is_letter(code_point)) {
        EXPECT_TRUE(code_page_starts_label(tested, b)) << number << " " << byte;
      }
    }
    EXPECT_EQ(code_page_no_break_space(tested), code_page_byte(tested, 0xA0)) << number;
  }
  EXPECT_EQ(code_page_no_break_space(page(437)), 0xFF);
  EXPECT_EQ(code_page_no_break_space(page(1252)), 0xA0);
}

TEST(UnicodeTest, ComposesAsNfcDoes) {
  struct {
    char32_t base;
    char32_t mark;
    char32_t composed;
  } const cases[] = {
      {'e', 0x301, 0xE9},
      {'E', 0x301, 0xC9},
      {'o', 0x30B, 0x151},
      {0x438, 0x306, 0x439},       // Cyrillic i and breve
      {0x1EA1, 0x302, 0x1EAD},     // a with dot below, then circumflex
      {'<', 0x338, 0x226E},        // not less-than
      {'x', 0x301, kNoCharacter},  // no such letter
      {0x301, 'e', kNoCharacter},  // the mark comes second
      {0x915, 0x93C, kNoCharacter},  // Devanagari qa is excluded from composition
      {'e', 0x1D165, kNoCharacter},  // beyond the Basic Multilingual Plane
  };
  for (const auto& c : cases) EXPECT_EQ(compose(c.base, c.mark), c.composed) << hex(c.base) << " " << hex(c.mark);
}

TEST(UnicodeTest, LettersOfTheBasicMultilingualPlane) {
  for (char32_t letter : {U'A', U'z', U'\xAA', U'\xE9', U'\x2B0', U'\x410', U'\x4E00', U'\xFFDC'}) {
    EXPECT_TRUE(is_letter(letter)) << hex(letter);
  }
  for (char32_t other : {U'0', U' ', U'@', U'[', U'\xD7', U'\x301', U'\x3007', U'\xA0', U'\xFFFF', U'\x10000',
                          kNoCharacter}) {
    EXPECT_FALSE(is_letter(other)) << hex(other);
  }
}

#ifdef STIK_HAVE_ICONV
// A character as iconv reads it, whatever the machine's byte order.
std::string utf32be(char32_t code_point) {
  return {static_cast<char>(code_point >> 24), static_cast<char>(code_point >> 16 & 0xFF),
          static_cast<char>(code_point >> 8 & 0xFF), static_cast<char>(code_point & 0xFF)};
}
#endif

class CodePageIconvTest : public testing::TestWithParam<std::int32_t> {};

// Which characters of the Basic Multilingual Plane the page has, and the
// byte of each, and the character of every byte: all as the C library has
// them.  The native Linux build must run it; where the C library has no
// iconv or cannot load its converters (a statically linked program) it is
// skipped.
TEST_P(CodePageIconvTest, AgreesWithTheCLibrary) {
  const std::string name = "CP" + std::to_string(GetParam());
#ifndef STIK_HAVE_ICONV
  GTEST_SKIP() << "this C library has no iconv to compare " << name << " with";
#else
  Iconv encode(name.c_str(), "UTF-32BE");
  Iconv decode("UTF-32BE", name.c_str());
  if (!encode.ok() || !decode.ok()) {
    const char* why = std::strerror(encode.ok() ? decode.error() : encode.error());
#ifdef STIK_ICONV_REQUIRED
    FAIL() << "iconv cannot open " << name << ": " << why;
#else
    GTEST_SKIP() << "iconv cannot open " << name << " here (" << why
                 << "): a statically linked program cannot load the C library's converters";
#endif
  }
  const CodePage& tested = page(GetParam());
  int differences = 0;
  for (char32_t code_point = 0; code_point <= 0xFFFF; ++code_point) {
    if (code_point == 0xD800) code_point = 0xE000;
    std::string bytes;
    int expected = encode.convert(utf32be(code_point), bytes) ? static_cast<unsigned char>(bytes[0]) : -1;
    if (expected >= 0) {
      ASSERT_EQ(bytes.size(), 1u) << hex(code_point);
    }
    if (code_page_byte(tested, code_point) != expected && ++differences <= 20) {
      ADD_FAILURE() << hex(code_point) << ": " << code_page_byte(tested, code_point) << ", iconv " << expected;
    }
  }
  for (int byte = 0; byte < 256; ++byte) {
    std::string character;
    char32_t expected = kNoCharacter;
    if (decode.convert(std::string(1, static_cast<char>(byte)), character)) {
      ASSERT_EQ(character.size(), 4u) << byte;
      expected = static_cast<unsigned char>(character[0]) << 24 | static_cast<unsigned char>(character[1]) << 16 |
                 static_cast<unsigned char>(character[2]) << 8 | static_cast<unsigned char>(character[3]);
    }
    EXPECT_EQ(code_page_character(tested, static_cast<unsigned char>(byte)), expected) << "byte " << byte;
  }
  EXPECT_EQ(differences, 0);
#endif
}

INSTANTIATE_TEST_SUITE_P(Pages, CodePageIconvTest,
                         testing::ValuesIn(code_page_numbers().begin(), code_page_numbers().end()),
                         [](const testing::TestParamInfo<std::int32_t>& info) {
                           return "CP" + std::to_string(info.param);
                         });

// The marks of a conversion spelled out: position and character, or
// position and !bytes for an invalid sequence, and after "=" what printed in
// its place.
std::string spell(const std::string& out, const std::vector<ConversionMark>& marks) {
  std::string text;
  for (const ConversionMark& mark : marks) {
    char item[32];
    if (mark.invalid) {
      std::snprintf(item, sizeof item, "%zu:!%02X=", mark.position, static_cast<unsigned>(mark.code_point));
    } else {
      std::snprintf(item, sizeof item, "%zu:%s=", mark.position, hex(mark.code_point).c_str());
    }
    if (!text.empty()) text += ' ';
    text += item;
    text += mark.position <= out.size() ? out.substr(mark.position, mark.printed) : "(outside)";
  }
  return text;
}

struct Converted {
  std::string out;
  std::vector<ConversionMark> marks;
  Conversion result;
};

std::string spell(const Converted& done) { return spell(done.out, done.marks); }

// Converts text into an output of out_size bytes with room for max_marks
// marks, each followed by guards that the conversion must leave alone.
Converted convert(std::int32_t number, std::string_view text, std::size_t out_size = 256,
                  std::size_t max_marks = 16) {
  constexpr std::size_t kGuard = 8;
  constexpr ConversionMark kUntouched{12345, 777, 0x5A5A, true};
  std::vector<char> out(out_size + kGuard, '#');
  std::vector<ConversionMark> marks(max_marks + kGuard, kUntouched);
  Converted done;
  done.result = convert_to_code_page(page(number), text, std::span<char>(out.data(), out_size),
                                     std::span<ConversionMark>(marks.data(), max_marks));
  EXPECT_LE(done.result.consumed, text.size());
  EXPECT_LE(done.result.produced, out_size);
  EXPECT_LE(done.result.marked, max_marks);
  for (std::size_t i = out_size; i < out.size(); ++i) EXPECT_EQ(out[i], '#') << "written past the output";
  for (std::size_t i = max_marks; i < marks.size(); ++i) {
    EXPECT_EQ(marks[i].position, 12345u) << "written past the marks";
  }
  done.out.assign(out.data(), done.result.produced);
  done.marks.assign(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(done.result.marked));
  for (const ConversionMark& mark : done.marks) {
    EXPECT_LE(mark.position + mark.printed, done.out.size()) << "a mark outside what was produced";
  }
  return done;
}

struct ConversionCase {
  const char* name;
  std::int32_t page;
  std::string text;
  std::string out;
  const char* marks;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, EveryCharacterPrintsAsItselfOrItsNearestLetters) {
  const ConversionCase& c = GetParam();
  Converted done = convert(c.page, c.text);
  EXPECT_EQ(done.result.stop, ConversionStop::Done);
  EXPECT_EQ(done.result.consumed, c.text.size());
  EXPECT_EQ(done.out, c.out);
  EXPECT_EQ(spell(done), c.marks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionTest,
    testing::Values(
        ConversionCase{"ascii_and_controls", 437, std::string("Quay St.\0\t\x7F\n", 12),
                       std::string("Quay St.\0\t\x7F\n", 12), ""},
        // The same letter written whole and as e and a combining acute.
        ConversionCase{"accented_row", 850, "Caf\xC3\xA9 cafe\xCC\x81 Mu\xCC\x88ller", "Caf\x82 caf\x82 M\x81ller", ""},
        ConversionCase{"polish_in_852", 852, "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\x9D\xA2" "d\xAB", ""},
        ConversionCase{"polish_in_437", 437, "\xC5\x81\xC3\xB3" "d\xC5\xBA", "L\xA2" "dz", "0:U+0141=L 3:U+017A=z"},
        ConversionCase{"czech_in_850", 850, "Dvo\xC5\x99\xC3\xA1k", "Dvor\xA0k", "3:U+0159=r"},
        // Hungarian's o double acute is the page's o umlaut, or o where the
        // page has none, written whole or apart.
        ConversionCase{"double_acute_in_850", 850, "Erd\xC5\x91s Erdo\xCC\x8Bs", "Erd\x94s Erd\x94s",
                       "3:U+0151=\x94 9:U+0151=\x94"},
        ConversionCase{"double_acute_in_852", 852, "Erd\xC5\x91s", "Erd\x8Bs", ""},
        ConversionCase{"double_acute_in_866", 866, "Erd\xC5\x91s", "Erdos", "3:U+0151=o"},
        ConversionCase{"quotes_dashes_euro_ellipsis", 850,
                       "\xE2\x80\x9CJa\xE2\x80\x9D \xE2\x80\x94 5 \xE2\x82\xAC\xE2\x80\xA6",
                       "\"Ja\" - 5 EUR...", "0:U+201C=\" 3:U+201D=\" 5:U+2014=- 9:U+20AC=EUR 12:U+2026=..."},
        ConversionCase{"cyrillic_with_a_breve", 866, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB8\xCC\x86",
                       "\x8F\xE0\xA8\xA9", ""},
        // Ukrainian i is not in 866, i with diaeresis is.
        ConversionCase{"a_mark_makes_a_letter_the_page_has", 866, "\xD1\x96 \xD1\x96\xCC\x88", "i \xF5", "0:U+0456=i"},
        ConversionCase{"another_alphabet_has_no_letters", 850, "\xD0\x96\xD1\x83\xD0\xBA", "???",
                       "0:U+0416=? 1:U+0443=? 2:U+043A=?"},
        ConversionCase{"greek_in_437", 437, "\xCE\xAC\xCE\xBB", "\xE0?", "0:U+03AC=\xE0 1:U+03BB=?"},
        ConversionCase{"euro_in_858_not_850", 850, "\xE2\x82\xAC \xC4\xB1", "EUR \xD5", "0:U+20AC=EUR"},
        ConversionCase{"euro_in_858", 858, "\xE2\x82\xAC \xC4\xB1", "\xD5 i", "2:U+0131=i"},
        // e macron is not in the page: it prints as e.
        ConversionCase{"composed_letter_the_page_lacks", 437, "e\xCC\x84x", "ex", "0:U+0113=e"},
        // No x acute anywhere: the mark prints as nothing, and so does one
        // with no letter before it.
        ConversionCase{"mark_that_composes_with_nothing", 437, "x\xCC\x81 \xCC\x81", "x ", "1:U+0301= 2:U+0301="},
        ConversionCase{"second_mark_left_over", 1252, "e\xCC\x81\xCC\x81", "\xE9", "1:U+0301="},
        // e circumflex is in the page, e circumflex acute is not: it prints
        // as the nearest, e circumflex.
        ConversionCase{"composes_to_the_nearest_the_page_has", 1252, "e\xCC\x82\xCC\x81", "\xEA", "0:U+1EBF=\xEA"},
        // a with dot below is not in the page, a with dot below and
        // circumflex prints as a circumflex, written whole or apart.
        ConversionCase{"keeps_the_marks_the_page_has", 1252, "a\xCC\xA3\xCC\x82 \xE1\xBA\xAD", "\xE2 \xE2",
                       "0:U+1EAD=\xE2 2:U+1EAD=\xE2"},
        // Only a letter loses its marks: "not equal" is no equals sign,
        // written whole or apart, and a spacing acute is no letter.
        ConversionCase{"a_symbol_keeps_its_marks", 850, "\xE2\x89\xA0 =\xCC\xB8", "? ?",
                       "0:U+2260=? 2:U+2260=?"},
        ConversionCase{"a_spacing_accent_has_no_letters", 437, "\xC2\xB4", "?", "0:U+00B4=?"},
        ConversionCase{"invisible_characters_print_as_nothing", 437, "a\xC2\xAD" "b\xE2\x80\x8B" "c", "abc",
                       "1:U+00AD= 2:U+200B="},
        ConversionCase{"beyond_the_bmp", 1252, "\xF0\x9F\x98\x80!", "?!", "0:U+1F600=?"},
        ConversionCase{"invalid_sequences", 437, "a\xE1\x80" "b\xFF\xC0\xAF\xED\xA0\x80", "a?b??????",
                       "1:!E180=? 3:!FF=? 4:!C0=? 5:!AF=? 6:!ED=? 7:!A0=? 8:!80=?"},
        ConversionCase{"cut_at_the_end_of_the_text", 437, "ab\xE2\x82", "ab?", "2:!E282=?"},
        ConversionCase{"long_ascii_runs", 437,
                       "0123456789abcdefghij\xC3\xA9klmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZe\xCC\x81",
                       "0123456789abcdefghij\x82klmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\x82", ""},
        ConversionCase{"empty", 1252, "", "", ""}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

// A text with a bit of everything: ASCII runs, a composed and a decomposed
// letter, characters the page lacks (of one letter, of two, and a letter
// with marks that prints as its nearest), a mark that prints as nothing,
// invalid and four-byte sequences.
const std::string kMixed =
    "Ms Ada Fairweather, Caf\xC3\xA9 cafe\xCC\x81\xCC\x81 \xC5\x81\xC3\xB3" "d\xC5\xBA \xFF\xE1\x80 "
    "\xF0\x9F\x98\x80 12 Quay Street, \xEF\xAC\x81x\xCC\x81 a\xCC\xA3\xCC\x82 e\xCC\x82\xCC\x81";

// However small the output or the room for marks, the conversion stops
// before what does not fit, and going on from there gives the whole.  The
// letters of kMixed take at most two bytes ("fi" for the ligature).
TEST(ConversionPiecesTest, FullOutputOrMarksStopBeforeTheCharacter) {
  Converted whole = convert(1252, kMixed);
  for (std::size_t out_size = 0; out_size <= whole.out.size() + 1; ++out_size) {
    for (std::size_t max_marks : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{16}}) {
      std::string out;
      std::vector<ConversionMark> marks;
      std::size_t consumed = 0;
      for (;;) {
        Converted part = convert(1252, std::string_view(kMixed).substr(consumed), out_size, max_marks);
        if (part.result.stop == ConversionStop::OutputFull) {
          // Short of the end by less than the longest letters of kMixed.
          ASSERT_LT(out_size - part.result.produced, 2u);
        } else if (part.result.stop == ConversionStop::MarksFull) {
          ASSERT_EQ(part.result.marked, max_marks);
        } else {
          ASSERT_EQ(part.result.stop, ConversionStop::Done);
        }
        for (ConversionMark& mark : part.marks) {
          mark.position += out.size();
          marks.push_back(mark);
        }
        out += part.out;
        consumed += part.result.consumed;
        if (part.result.stop == ConversionStop::Done || part.result.consumed == 0) break;
      }
      if (out_size < 2 || max_marks == 0) {
        // No room for the longest letters, or for marks: it gets as far
        // as the first character that needs what is missing.
        ASSERT_EQ(whole.out.compare(0, out.size(), out), 0) << out_size << " " << max_marks;
        continue;
      }
      ASSERT_EQ(consumed, kMixed.size()) << out_size << " " << max_marks;
      ASSERT_EQ(out, whole.out) << out_size << " " << max_marks;
      ASSERT_EQ(spell(out, marks), spell(whole)) << out_size << " " << max_marks;
    }
  }
  Converted no_marks = convert(437, "ab\xFF" "c", 16, 0);
  EXPECT_EQ(no_marks.out, "ab");
  EXPECT_EQ(no_marks.result.consumed, 2u);
  EXPECT_EQ(no_marks.result.stop, ConversionStop::MarksFull);
  Converted tight = convert(437, "ab\xC3\xA9" "c", 3);
  EXPECT_EQ(tight.out, "ab\x82");
  EXPECT_EQ(tight.result.consumed, 4u);
  EXPECT_EQ(tight.result.stop, ConversionStop::OutputFull);
  // Letters are not cut: the euro sign's three do not fit in two bytes.
  Converted euro = convert(850, "ab\xE2\x82\xAC", 4);
  EXPECT_EQ(euro.out, "ab");
  EXPECT_EQ(euro.result.consumed, 2u);
  EXPECT_EQ(euro.result.stop, ConversionStop::OutputFull);
  // A letter that needs a mark only once a mark composes onto it goes
  // back, marks and all, when there is no room for the mark.
  Converted composed = convert(1252, "xe\xCC\x82\xCC\x81", 16, 0);
  EXPECT_EQ(composed.out, "x");
  EXPECT_EQ(composed.result.consumed, 1u);
  EXPECT_EQ(composed.result.stop, ConversionStop::MarksFull);
}

// A row of ASCII with a letter of two bytes anywhere in it, or none, at
// every length about the eight bytes that go across at once, and into an
// output just large enough or a byte short.
TEST(ConversionPiecesTest, AsciiAboutALetterAtEveryLengthAndPlace) {
  for (std::size_t length = 0; length <= 24; ++length) {
    for (std::size_t place = 0; place <= length; ++place) {
      std::string text;
      std::string printed;
      for (std::size_t i = 0; i < length; ++i) {
        if (i == place) {
          text += "\xC3\xA9";  // e acute, 0x82 in page 850
          printed += '\x82';
        } else {
          text += static_cast<char>('a' + i % 26);
          printed += static_cast<char>('a' + i % 26);
        }
      }
      Converted roomy = convert(850, text);
      EXPECT_EQ(roomy.out, printed) << length << " " << place;
      EXPECT_EQ(roomy.result.consumed, text.size());
      Converted exact = convert(850, text, printed.size());
      EXPECT_EQ(exact.out, printed) << length << " " << place;
      EXPECT_EQ(exact.result.stop, ConversionStop::Done);
      if (printed.empty()) continue;
      Converted tight = convert(850, text, printed.size() - 1);
      EXPECT_EQ(tight.out, printed.substr(0, printed.size() - 1)) << length << " " << place;
      EXPECT_EQ(tight.result.stop, ConversionStop::OutputFull);
    }
  }
}

// The quick way gives what the whole conversion gives, for every text of
// ASCII and letters that the page has as they stand, whatever their lengths
// and places about the eight bytes looked at at once; anything else (a
// letter the page lacks, a mark that composes, a character of three bytes,
// a byte that is no UTF-8) it leaves to the whole conversion.  Each text
// fills a buffer of its own size exactly, and so does the output, so that a
// byte read or written past either shows under the address sanitizer.
TEST(PlainLettersTest, ConvertsAsTheWholeConversionDoesOrLeavesTheText) {
  struct Piece {
    const char* bytes;
    bool plain;
  };
  const Piece pieces[] = {
      {"a", true},         {"Z", true},          {"\xC3\xA9", true},  // e acute
      {"\xC3\x9F", true},  // sharp s
      {"\xC5\x82", false},  // l with stroke: not in 850
      {"\xCC\x81", false},  // combining acute, which composes
      {"\xE2\x82\xAC", false},  // the euro sign: three bytes
      {"\x80", false},     {"\xC0\xAF", false},
  };
  static PlainLetters letters;
  letters.build(page(850));
  std::uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245U + 12345U) >> 16; };
  for (int trial = 0; trial < 4000; ++trial) {
    std::string text;
    bool plain = true;
    std::size_t length = next() % 41;
    // Most texts are plain, and most pieces ASCII.
    bool only_plain = trial % 3 != 0;
    while (text.size() < length) {
      const Piece& piece = next() % 4 != 0 ? pieces[next() % 2] : pieces[next() % std::size(pieces)];
      if (only_plain && !piece.plain) continue;
      text += piece.bytes;
      plain = plain && piece.plain;
    }
    // A letter cut short by the end of the text.
    if (trial % 7 == 0) {
      text += "\xC3";
      plain = false;
    }
    auto in = std::make_unique<char[]>(text.size());
    std::memcpy(in.get(), text.data(), text.size());
    auto out = std::make_unique<char[]>(text.size());
    std::size_t produced = letters.convert(std::string_view(in.get(), text.size()), out.get());
    if (!plain) {
      EXPECT_EQ(produced, PlainLetters::kNotPlain) << text;
      continue;
    }
    Converted whole = convert(850, text);
    ASSERT_NE(produced, PlainLetters::kNotPlain) << text;
    EXPECT_EQ(std::string(out.get(), produced), whole.out) << text;
    EXPECT_TRUE(whole.marks.empty()) << text;
  }
}

// Keeps the size of every write as well as the bytes.
class RecordingSink final : public ByteSink {
 public:
  std::size_t write(const char* data, std::size_t size) override {
    sizes.push_back(size);
    return inner.write(data, size);
  }
  bool close() override { return inner.close(); }

  MemorySink inner;
  std::vector<std::size_t> sizes;
};

TEST(CodePageToUtf8SinkTest, TheUpperHalfGoesOutAsUtf8) {
  MemorySink log;
  auto sink = std::make_unique<CodePageToUtf8Sink>(page(1252), log);
  std::string text = "Caf\xE9 \x80 \x81\x8D.\n";
  ASSERT_EQ(sink->write(text.data(), text.size()), text.size());
  EXPECT_EQ(log.bytes, "Caf\xC3\xA9 \xE2\x82\xAC \xEF\xBF\xBD\xEF\xBF\xBD.\n");
  MemorySink screen;
  auto dos = std::make_unique<CodePageToUtf8Sink>(page(437), screen);
  ASSERT_EQ(dos->write("\xB0\xFF\x9B", 3), 3U);
  EXPECT_EQ(screen.bytes, "\xE2\x96\x91\xC2\xA0\xC2\xA2");
  EXPECT_TRUE(dos->close());
  EXPECT_TRUE(screen.closed);
}

// Every byte of every page goes out as UTF-8 and converts back to itself.
TEST(CodePageToUtf8SinkTest, EveryByteComesBackThroughTheConversion) {
  for (std::int32_t number : code_page_numbers()) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
      auto b = static_cast<unsigned char>(byte);
      if (code_page_character(page(number), b) != kNoCharacter) bytes += static_cast<char>(b);
    }
    MemorySink utf8;
    auto sink = std::make_unique<CodePageToUtf8Sink>(page(number), utf8);
    ASSERT_EQ(sink->write(bytes.data(), bytes.size()), bytes.size());
    Converted back = convert(number, utf8.bytes, 512);
    EXPECT_EQ(back.out, bytes) << number;
    EXPECT_EQ(spell(back), "") << number;
  }
}

TEST(CodePageToUtf8SinkTest, LongWritesGoOutABufferAtATime) {
  const std::size_t size = 3 * CodePageToUtf8Sink::kBufferSize;
  for (std::size_t lead : {0, 1, 2, 3}) {
    RecordingSink log;
    auto sink = std::make_unique<CodePageToUtf8Sink>(page(437), log);
    std::string text = std::string(lead, 'x') + std::string(size, '\xB0') + "end";
    std::string expected = std::string(lead, 'x');
    for (std::size_t i = 0; i < size; ++i) expected += "\xE2\x96\x91";
    expected += "end";
    ASSERT_EQ(sink->write(text.data(), text.size()), text.size());
    EXPECT_EQ(log.inner.bytes, expected) << lead;
    EXPECT_GE(log.sizes.size(), 9u);
    for (std::size_t written : log.sizes) EXPECT_LE(written, CodePageToUtf8Sink::kBufferSize);
  }
}

TEST(CodePageToUtf8SinkTest, FailuresPassBack) {
  MemorySink log;
  log.fail_after = 4;
  log.close_result = false;
  auto sink = std::make_unique<CodePageToUtf8Sink>(page(850), log);
  EXPECT_EQ(sink->write("ab", 2), 2U);
  // Of the two characters, the first went out in part: neither counts.
  EXPECT_EQ(sink->write("\x82\x82", 2), 0U);
  EXPECT_FALSE(sink->close());
  EXPECT_TRUE(log.closed);
}

}  // namespace
