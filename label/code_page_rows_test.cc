#include "label/code_page_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/text_input.h"
#include "label/label_reader.h"
#include "tests/support/memory_streams.h"

namespace {

// The rows a label's reading hands on, as they come.
struct KeptRow {
  std::string text;
  bool verbatim;
  bool cut;
  std::vector<ConversionMark> marks;
};

struct RowsKept final : RowSink {
  void clear_label() override { rows.clear(); }
  bool store_line(int /*row*/, const LabelRow& line) override {
    rows.push_back(KeptRow{std::string(line.text), line.kind == RowKind::Verbatim, line.cut,
                           std::vector<ConversionMark>(line.marks.begin(), line.marks.end())});
    return true;
  }
  std::vector<KeptRow> rows;
};

// A label file in UTF-8 read for a code page, a byte a read: the reader
// judges each line by its first character in the page, and the code page's
// stage converts each row it hands on.
struct Rig {
  Rig(std::string file, std::int32_t page, std::size_t read_size) : source(std::move(file), read_size) {
    input.attach(source, TextInput::LongLines::Whole);
    stage.attach(*find_code_page(page), kept);
    reader.attach(input, LabelReader::Text{find_code_page(page), false}, stage);
  }
  // The rows of the next label, or nothing at the end.
  std::vector<KeptRow> next() {
    if (!reader.read_label()) return {};
    return kept.rows;
  }
  MemorySource source;
  TextInput input;
  RowsKept kept;
  CodePageRows stage;
  LabelReader reader;
};

std::unique_ptr<Rig> rig(std::string file, std::int32_t page = 850, std::size_t read_size = 1) {
  return std::make_unique<Rig>(std::move(file), page, read_size);
}

std::vector<std::string> texts(const std::vector<KeptRow>& rows) {
  std::vector<std::string> all;
  all.reserve(rows.size());
  for (const KeptRow& row : rows) all.push_back(row.text);
  return all;
}

TEST(CodePageRowsTest, EachCharacterIsOneByteOfThePage) {
  auto r = rig("K\xC3\xB6ln\r\n \xE2\x82\xAC 5\nlast");
  std::vector<KeptRow> label = r->next();
  EXPECT_EQ(texts(label), (std::vector<std::string>{"K\x94ln", "EUR 5"}));
  EXPECT_TRUE(label[0].marks.empty());
  // The euro sign is not in 850: it prints as the letters EUR, and is
  // marked.
  ASSERT_EQ(label[1].marks.size(), 1U);
  EXPECT_EQ(label[1].marks[0].position, 0U);
  EXPECT_EQ(label[1].marks[0].code_point, U'\u20AC');
  EXPECT_EQ(texts(r->next()), std::vector<std::string>{"last"});
  EXPECT_TRUE(r->next().empty());
  auto euro = rig("A\n \xE2\x82\xAC 5\n", 858);
  EXPECT_EQ(texts(euro->next()), (std::vector<std::string>{"A", "\xD5 5"}));
}

// A byte order mark at the start of a line is dropped, as the start of a
// file joined to the one before; a no-break space is a blank at the front
// of a line, and a character within.
TEST(CodePageRowsTest, ByteOrderMarkAndNoBreakSpaces) {
  auto r = rig("\xEF\xBB\xBF" "Ada\n\xEF\xBB\xBF" "x\n\xC2\xA0 \xC2\xA0" "a\xC2\xA0" "b\n");
  EXPECT_EQ(texts(r->next()), std::vector<std::string>{"Ada"});
  EXPECT_EQ(texts(r->next()), (std::vector<std::string>{"x", "a\xFF" "b"}));
  auto only = rig("\xEF\xBB\xBF");
  EXPECT_TRUE(only->next().empty());
}

// However long its UTF-8, a line keeps 199 characters after its blanks, a
// verbatim row's quote among them.
TEST(CodePageRowsTest, LongLinesAreCutByCharacters) {
  std::string e199;
  for (int i = 0; i < 199; ++i) e199 += "\xC3\xA9";
  struct Case {
    std::string line;
    std::string kept;
    bool cut;
  };
  const Case cases[] = {{"A" + e199.substr(2), "A" + std::string(198, '\x82'), false},
                        {"A" + e199, "A" + std::string(198, '\x82'), true},
                        {"A" + e199 + std::string(5000, 'y'), "A" + std::string(198, '\x82'), true},
                        {"  \"" + e199, std::string(198, '\x82'), true}};
  for (const Case& c : cases) {
    auto r = rig("L\n" + c.line + "\nNext\n", 850, 4096);
    std::vector<KeptRow> label = r->next();
    if (c.line.starts_with(' ')) {
      ASSERT_EQ(label.size(), 2U);
      EXPECT_TRUE(label[1].verbatim);
      EXPECT_EQ(label[1].text, c.kept);
      EXPECT_EQ(label[1].cut, c.cut);
    } else {
      label = r->next();
      ASSERT_EQ(label.size(), 1U);
      EXPECT_EQ(label[0].text, c.kept) << c.line.size();
      EXPECT_EQ(label[0].cut, c.cut) << c.line.size();
    }
    EXPECT_EQ(texts(r->next()), std::vector<std::string>{"Next"});
  }
}

// Lines are judged by their first character, whatever the page makes of
// it: any visible one starts a label, whether the page has it or not, and
// a no-break space continues one.  So a company in guillemets starts its
// own label under every page.
TEST(CodePageRowsTest, LinesAreJudgedByTheirFirstCharacter) {
  const std::string file = "; one\n\xC3\xA9t\xC3\xA9\n\xC2\xA0" "cont\n;two\n\xC3\x89t\xC3\xA9\n"
                           "\xC2\xABRomashka\xC2\xBB Ltd\n  St 2\n\xE2\x80\x94 dash\n\xE2\x80\x8B" "zero width\n";
  for (std::int32_t page : {850, 866, 437, 1252}) {
    auto r = rig(file, page);
    EXPECT_EQ(texts(r->next()).size(), 2U) << page;
    EXPECT_EQ(texts(r->next()).size(), 1U) << page;
    EXPECT_EQ(texts(r->next()).size(), 2U) << page;
    // An em dash starts a label; a zero-width space, invisible, does not.
    EXPECT_EQ(texts(r->next()).size(), 2U) << page;
    EXPECT_TRUE(r->next().empty()) << page;
  }
  auto r = rig(file, 850);
  EXPECT_EQ(texts(r->next()), (std::vector<std::string>{"\x82t\x82", "cont"}));
  EXPECT_EQ(texts(r->next()), std::vector<std::string>{"\x90t\x82"});
  EXPECT_EQ(texts(r->next()), (std::vector<std::string>{"\xAERomashka\xAF Ltd", "St 2"}));
}

TEST(CodePageRowsTest, AReadErrorEndsTheText) {
  auto r = rig("A\nB \xC3\xA9\n");
  r->source.fail_at = 4;
  EXPECT_EQ(texts(r->next()), std::vector<std::string>{"A"});
  EXPECT_TRUE(r->next().empty());
  EXPECT_TRUE(r->input.failed());
}

}  // namespace
