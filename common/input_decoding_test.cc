#include "common/input_decoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/iconv.h"
#include "tests/support/memory_streams.h"

namespace {

using Encoding = InputDecoding::Encoding;
using Utf8Check = InputDecoding::Utf8Check;

// Everything the stage hands on of bytes, served chunk bytes a read and
// taken size bytes a read.
std::string decoded(const std::string& bytes, const CodePage* page, std::size_t chunk = 4096,
                    std::size_t size = 4096) {
  MemorySource source(bytes, chunk);
  InputDecoding decoding;
  decoding.attach(source, page);
  std::string text;
  std::vector<char> buffer(size);
  for (;;) {
    long got = decoding.read(buffer.data(), buffer.size());
    EXPECT_GE(got, 0);
    if (got <= 0) return text;
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

std::string utf16(const std::u16string& text, bool little) {
  std::string bytes;
  for (char16_t unit : text) {
    char high = static_cast<char>(unit >> 8);
    char low = static_cast<char>(unit & 0xFF);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// Each file as the stage reads it, however the reads fall: the text handed
// on and the encoding it was read in.
TEST(InputDecodingTest, EachFileIsReadInItsEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
    long long page;  // -I, 0 for none
    std::string text;
    Encoding encoding;
  };
  const Case cases[] = {
      {"Utf8AsItStands", "Name;City\nM\xC3\xBCller;K\xC3\xB6ln\n", 0, "Name;City\nM\xC3\xBCller;K\xC3\xB6ln\n",
       Encoding::Utf8},
      {"Utf8BytesThatAreNotUtf8PassToo", "a\xFF\xC3\n", 0, "a\xFF\xC3\n", Encoding::Utf8},
      {"Empty", "", 0, "", Encoding::Utf8},
      {"Utf16LittleEndian", utf16(u"\uFEFFName\tCity\r\nM\u00FCller\t\u20AC\U0001F600\r\n", true), 0,
       "\xEF\xBB\xBFName\tCity\r\nM\xC3\xBCller\t\xE2\x82\xAC\xF0\x9F\x98\x80\r\n", Encoding::Utf16LittleEndian},
      {"Utf16BigEndian", utf16(u"\uFEFF\u0411\u0435\u0440\u043B\u0438\u043D\n", false), 0,
       "\xEF\xBB\xBF\xD0\x91\xD0\xB5\xD1\x80\xD0\xBB\xD0\xB8\xD0\xBD\n", Encoding::Utf16BigEndian},
      // The mark decides, whatever -I says.
      {"Utf16WhateverThePage", utf16(u"\uFEFFA", true), 1252, "\xEF\xBB\xBF" "A", Encoding::Utf16LittleEndian},
      // A surrogate without its partner, and a last byte without its own,
      // are characters that cannot be.
      {"Utf16BrokenPairsAndAnOddByte", utf16(u"\uFEFF\xD800" "a\xDC00", true) + "b", 0,
       "\xEF\xBB\xBF\xEF\xBF\xBD" "a\xEF\xBF\xBD\xEF\xBF\xBD", Encoding::Utf16LittleEndian},
      {"Utf16EndsAfterAHighSurrogate", utf16(u"\uFEFF\xD83D", false), 0, "\xEF\xBB\xBF\xEF\xBF\xBD",
       Encoding::Utf16BigEndian},
      {"CodePage1252", "M\xFCller \x80 5\r\n\x1A", 1252, "M\xC3\xBCller \xE2\x82\xAC 5\r\n\x1A", Encoding::CodePage},
      // A byte the page leaves undefined.
      {"CodePage1252Undefined", "\x81", 1252, "\xEF\xBF\xBD", Encoding::CodePage},
      {"CodePage866", "\x8C\xAE\xE1\xAA\xA2\xA0", 866, "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
       Encoding::CodePage},
      // A file that begins with UTF-8's mark is UTF-8 whatever -I says.
      {"Utf8MarkWhateverThePage", "\xEF\xBB\xBF\xC3\xA9", 1252, "\xEF\xBB\xBF\xC3\xA9", Encoding::Utf8},
  };
  for (const Case& c : cases) {
    const CodePage* page = c.page != 0 ? find_code_page(static_cast<std::int32_t>(c.page)) : nullptr;
    for (std::size_t chunk : {1, 2, 3, 5, 4096}) {
      for (std::size_t size : {1, 4, 4096}) {
        EXPECT_EQ(decoded(c.bytes, page, chunk, size), c.text) << c.name << ", chunk " << chunk << ", size " << size;
      }
    }
    MemorySource source(c.bytes, 2);
    InputDecoding decoding;
    decoding.attach(source, page);
    EXPECT_EQ(decoding.encoding(), c.encoding) << c.name;
    // A look ahead takes nothing from the reading.
    EXPECT_EQ(std::string(decoding.ahead()), c.text.substr(0, decoding.ahead().size())) << c.name;
  }
}

// A file longer than a block, every block decoded in turn.
TEST(InputDecodingTest, LongFilesPassBlockAfterBlock) {
  std::u16string text = u"\uFEFF";
  std::string expected = "\xEF\xBB\xBF";
  for (int i = 0; i < 3 * static_cast<int>(InputDecoding::kBlockSize); ++i) {
    text += i % 3 == 0 ? u'\u00E9' : i % 3 == 1 ? u'x' : u'\u20AC';
    expected += i % 3 == 0 ? "\xC3\xA9" : i % 3 == 1 ? "x" : "\xE2\x82\xAC";
  }
  EXPECT_EQ(decoded(utf16(text, true), nullptr, 4096, 1000), expected);
  EXPECT_EQ(decoded(utf16(text, false), nullptr, 777, 65536), expected);
  std::string plain(5 * InputDecoding::kBlockSize, 'q');
  EXPECT_EQ(decoded(plain, nullptr, 3000, 65536), plain);
  EXPECT_EQ(decoded(std::string(2 * InputDecoding::kBlockSize, '\xE9'), find_code_page(1252), 4096, 100),
            [] {
              std::string all;
              for (std::size_t i = 0; i < 2 * InputDecoding::kBlockSize; ++i) all += "\xC3\xA9";
              return all;
            }());
}

// A read error is reported once the bytes read before it are handed on.
TEST(InputDecodingTest, AReadErrorComesAfterTheBytesBeforeIt) {
  for (const CodePage* page : {static_cast<const CodePage*>(nullptr), find_code_page(850)}) {
    MemorySource source("abcdef", 4);
    source.fail_at = 5;
    InputDecoding decoding;
    decoding.attach(source, page);
    std::string text;
    char buffer[64];
    long got = 0;
    while ((got = decoding.read(buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    EXPECT_EQ(got, -1);
    EXPECT_EQ(text, "abcde");
  }
}

// Whether a file read as UTF-8 is UTF-8 throughout, every byte of it, and
// the reading afterwards from its start as if it had not been looked at.
TEST(InputDecodingTest, CheckingUtf8ReadsTheWholeFileAndGoesBack) {
  struct Case {
    std::string bytes;
    Utf8Check check;
  };
  std::string long_valid = std::string(3 * InputDecoding::kBlockSize - 1, 'a') + "\xE2\x82\xAC" + "tail";
  const Case cases[] = {
      {"Name\nM\xC3\xBCller\n", Utf8Check::Valid},
      {"", Utf8Check::Valid},
      {long_valid, Utf8Check::Valid},
      {"Name\nM\xFCller\n", Utf8Check::NotUtf8},
      {std::string(20000, 'a') + "\xE9", Utf8Check::NotUtf8},
      // Cut short by the end of the file.
      {"ok\xE2\x82", Utf8Check::NotUtf8},
      {"\xED\xA0\x80", Utf8Check::NotUtf8},  // a surrogate
      {"\xC0\xAF", Utf8Check::NotUtf8},      // an overlong form
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {1, 2, 4096}) {
      MemorySource source(c.bytes, chunk);
      InputDecoding decoding;
      decoding.attach(source, nullptr);
      EXPECT_EQ(decoding.check_utf8(), c.check) << c.bytes.substr(0, 12) << ", chunk " << chunk;
      if (c.check != Utf8Check::Valid) continue;
      std::string text;
      char buffer[4096];
      while (long got = decoding.read(buffer, sizeof buffer)) {
        ASSERT_GT(got, 0);
        text.append(buffer, static_cast<std::size_t>(got));
      }
      EXPECT_EQ(text, c.bytes) << "chunk " << chunk;
    }
  }
  // A file read in another encoding is UTF-8 once decoded.
  MemorySource latin("M\xFCller", 4096);
  InputDecoding decoding;
  decoding.attach(latin, find_code_page(1252));
  EXPECT_EQ(decoding.check_utf8(), Utf8Check::Valid);
  // A pipe cannot be read twice: nothing of it is read.
  MemorySource pipe("M\xFCller", 4096);
  pipe.rewinds = false;
  decoding.attach(pipe, nullptr);
  EXPECT_EQ(decoding.check_utf8(), Utf8Check::NotChecked);
  char buffer[16];
  EXPECT_EQ(decoding.read(buffer, sizeof buffer), 6);
  // A file that cannot be read to its end.
  MemorySource failing(std::string(100, 'a'), 10);
  failing.fail_at = 50;
  decoding.attach(failing, nullptr);
  EXPECT_EQ(decoding.check_utf8(), Utf8Check::ReadError);
}

TEST(InputDecodingTest, TheStartOfAFileLooksLikeUtf8) {
  EXPECT_TRUE(plainly_utf8("\xEF\xBB\xBFName"));
  EXPECT_TRUE(plainly_utf8("Name\nM\xC3\xBCller"));
  EXPECT_TRUE(plainly_utf8("Name\nM\xC3\xBCller\xE2\x82"));  // cut short by the end of the look
  EXPECT_FALSE(plainly_utf8("Name\nMuller"));
  EXPECT_FALSE(plainly_utf8("Name\nM\xFCller"));
  EXPECT_FALSE(plainly_utf8("M\xC3\xBCller M\xFCller"));
  EXPECT_FALSE(plainly_utf8(""));
  EXPECT_TRUE(utf8_so_far("Name\nMuller"));
  EXPECT_TRUE(utf8_so_far("M\xC3\xBCller\xE2\x82"));
  EXPECT_FALSE(utf8_so_far("M\xC3\xBCller M\xFCller"));
}

#ifdef STIK_HAVE_ICONV
#ifdef STIK_ICONV_REQUIRED
constexpr bool kIconvRequired = true;
#else
constexpr bool kIconvRequired = false;
#endif

// Whether iconv could be opened; when it could not, the test fails where
// the build must have iconv, and is to be skipped elsewhere.
bool iconv_opened(const Iconv& iconv, const std::string& from) {
  if (iconv.ok()) return true;
  if (kIconvRequired) ADD_FAILURE() << "iconv cannot open " << from;
  return false;
}
#endif

// Every byte of each page that iconv knows, in one file, is read as iconv
// reads it.
class InputDecodingIconvTest : public testing::TestWithParam<std::int32_t> {};

TEST_P(InputDecodingIconvTest, EveryByteOfThePageAsTheCLibraryReadsIt) {
  const std::string name = "CP" + std::to_string(GetParam());
#ifndef STIK_HAVE_ICONV
  GTEST_SKIP() << "this C library has no iconv to compare " << name << " with";
#else
  Iconv iconv("UTF-8", name.c_str());
  if (!iconv_opened(iconv, name)) GTEST_SKIP() << "iconv cannot open " << name << " here";
  std::string file;
  for (int byte = 0; byte < 256; ++byte) {
    std::string one(1, static_cast<char>(byte));
    std::string ignored;
    // Bytes the page leaves undefined iconv refuses; they are U+FFFD here.
    if (iconv.convert(one, ignored)) file += one;
  }
  file += file;
  std::string expected;
  ASSERT_TRUE(iconv.convert(file, expected));
  for (std::size_t chunk : {1, 100, 4096}) {
    EXPECT_EQ(decoded(file, find_code_page(GetParam()), chunk, 97), expected) << "chunk " << chunk;
  }
#endif
}

INSTANTIATE_TEST_SUITE_P(Pages, InputDecodingIconvTest,
                         testing::ValuesIn(code_page_numbers().begin(), code_page_numbers().end()),
                         [](const testing::TestParamInfo<std::int32_t>& info) {
                           return "CP" + std::to_string(info.param);
                         });

// A file of UTF-16, either way round, from every plane's characters: what
// follows its byte order mark is what iconv reads, character for character.
TEST(InputDecodingUtf16IconvTest, AsTheCLibraryReadsIt) {
#ifndef STIK_HAVE_ICONV
  GTEST_SKIP() << "this C library has no iconv to compare UTF-16 with";
#else
  std::u16string text;
  for (char32_t c = 0x09; c < 0x110000; c += c < 0x800 ? 7 : 331) {
    if (c >= 0xD800 && c < 0xE000) continue;
    if (c < 0x10000) {
      text += static_cast<char16_t>(c);
    } else {
      text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  for (bool little : {true, false}) {
    const char* name = little ? "UTF-16LE" : "UTF-16BE";
    Iconv iconv("UTF-8", name);
    if (!iconv_opened(iconv, name)) GTEST_SKIP() << "iconv cannot open " << name << " here";
    std::string body = utf16(text, little);
    std::string expected;
    ASSERT_TRUE(iconv.convert(body, expected)) << name;
    for (std::size_t chunk : {1, 3, 4096}) {
      EXPECT_EQ(decoded(utf16(u"\uFEFF", little) + body, nullptr, chunk, 1001), "\xEF\xBB\xBF" + expected)
          << name << ", chunk " << chunk;
    }
  }
#endif
}

}  // namespace
