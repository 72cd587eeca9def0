#include "common/code_page_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/memory_streams.h"

namespace {

// A label file in UTF-8 read through the code page stage, a byte a read.
struct Rig {
  Rig(std::string file, std::int32_t page, std::size_t read_size = 1) : source(std::move(file), read_size) {
    raw.attach(source, TextInput::LongLines::Whole);
    lines.attach(raw, *find_code_page(page));
  }
  std::string next() {
    char line[200];
    std::size_t length = lines.read_line(line, sizeof line);
    return std::string(line, length);
  }
  MemorySource source;
  TextInput raw;
  CodePageLines lines;
};

std::unique_ptr<Rig> rig(std::string file, std::int32_t page = 850, std::size_t read_size = 1) {
  return std::make_unique<Rig>(std::move(file), page, read_size);
}

TEST(CodePageLinesTest, EachCharacterIsOneByteOfThePage) {
  auto r = rig("K\xC3\xB6ln\r\n\xE2\x82\xAC 5\nlast");
  EXPECT_EQ(r->next(), "K\x94ln\n");
  EXPECT_FALSE(r->lines.line_cut());
  EXPECT_TRUE(r->lines.line_marks().empty());
  // The euro sign is not in 850: "?" and a mark.
  EXPECT_EQ(r->next(), "? 5\n");
  ASSERT_EQ(r->lines.line_marks().size(), 1U);
  EXPECT_EQ(r->lines.line_marks()[0].position, 0U);
  EXPECT_EQ(r->lines.line_marks()[0].code_point, U'\u20AC');
  EXPECT_EQ(r->next(), "last\n");
  EXPECT_EQ(r->next(), "");
  auto euro = rig("\xE2\x82\xAC 5\n", 858);
  EXPECT_EQ(euro->next(), "\xD5 5\n");
}

// The byte order mark at the start of the file is dropped, and no other; a
// no-break space is a blank at the front of a line, and a character within.
TEST(CodePageLinesTest, ByteOrderMarkAndNoBreakSpaces) {
  auto r = rig("\xEF\xBB\xBF" "Ada\n\xEF\xBB\xBF" "x\n\xC2\xA0 \xC2\xA0" "a\xC2\xA0" "b\n");
  EXPECT_EQ(r->next(), "Ada\n");
  EXPECT_EQ(r->next(), "?x\n");
  EXPECT_EQ(r->next(), "   a\xFF" "b\n");
  // A file of the mark alone is one empty line, which a label reader skips.
  auto only = rig("\xEF\xBB\xBF");
  EXPECT_EQ(only->next(), "\n");
  EXPECT_EQ(only->next(), "");
}

// However long its UTF-8, a line keeps 199 characters and its newline.
TEST(CodePageLinesTest, LongLinesAreCutByCharacters) {
  std::string e199;
  for (int i = 0; i < 199; ++i) e199 += "\xC3\xA9";
  std::string kept(199, '\x82');
  struct Case {
    std::string line;
    bool cut;
  };
  const Case cases[] = {{e199, false}, {e199 + "x", true}, {e199 + std::string(5000, 'y'), true}};
  for (const Case& c : cases) {
    auto r = rig(c.line + "\nnext\n", 850, 4096);
    EXPECT_EQ(r->next(), kept + "\n");
    EXPECT_EQ(r->lines.line_cut(), c.cut) << c.line.size();
    EXPECT_EQ(r->next(), "next\n");
  }
}

// Lines are passed over by their first character in the page: an ASCII one
// as it stands, any other once converted.
TEST(CodePageLinesTest, LinesArePassedOverByTheirFirstCharacter) {
  std::array<bool, 256> comments{};
  comments[';'] = true;
  comments[0x82] = true;  // e acute in 850
  auto r = rig("; one\n\xC3\xA9t\xC3\xA9\n;two\n\xC3\x89t\xC3\xA9\n");
  EXPECT_EQ(r->lines.skip_lines(comments, 200), 0x90);  // E acute
  EXPECT_EQ(r->next(), "\x90t\x82\n");
  EXPECT_EQ(r->lines.skip_lines(comments, 200), -1);
  EXPECT_TRUE(r->lines.starts_label(0x90));
  EXPECT_FALSE(r->lines.starts_label(0xFF));  // the no-break space
}

TEST(CodePageLinesTest, AReadErrorIsTold) {
  auto r = rig("A\nB \xC3\xA9\n");
  r->source.fail_at = 4;
  EXPECT_EQ(r->next(), "A\n");
  EXPECT_EQ(r->next(), "");
  EXPECT_TRUE(r->lines.failed());
}

}  // namespace
