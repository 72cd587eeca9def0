#include "label/plain_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "label/code_page_rows.h"
#include "tests/support/label_rig.h"
#include "tests/support/texts.h"

namespace {

struct PlainCase {
  std::int16_t lines;
  std::int16_t columns;
  std::int32_t page;  // 0 for none
  // Each row's text as a source hands it on, a verbatim one after a quote.
  std::vector<std::string> rows;
  bool plain;  // laid out the quick way, rather than left to the image
};

void PrintTo(const PlainCase& c, std::ostream* os) {
  *os << "L" << c.lines << "C" << c.columns << "E" << c.page << "_" << c.rows.size() << "rows";
}

class PlainRowsTest : public ::testing::TestWithParam<PlainCase> {};

// A label laid out the quick way is laid out as the image lays it out, its
// blanks and text together what the image's row holds, and nothing is
// logged of it.  Any other is left to the image and the code page's stage:
// one with something to log, an empty one, and one whose characters take
// more than the quick way does (a letter composed of two, one of three
// bytes).
TEST_P(PlainRowsTest, LaysOutAsTheImageDoesOrLeavesTheLabelToIt) {
  const PlainCase& c = GetParam();
  const LabelSettings settings{c.lines, c.columns, 0, 1};
  const CodePage* page = c.page != 0 ? find_code_page(c.page) : nullptr;
  auto rig = make_rig(settings);
  auto stage = std::make_unique<CodePageRows>();
  RowSink* sink = &rig->image;
  if (page != nullptr) {
    stage->attach(*page, rig->image);
    rig->log.use_code_page(page);
    sink = stage.get();
  }
  std::vector<LaidRow> laid(MAX_LINES);
  std::uint32_t verbatim = 0;
  sink->clear_label();
  for (std::size_t row = 0; row < c.rows.size(); ++row) {
    std::string_view text = c.rows[row];
    bool quoted = text.starts_with('"');
    if (quoted) text.remove_prefix(1);
    verbatim |= (quoted ? 1U : 0U) << row;
    if (row < laid.size()) laid[row] = LaidRow{text, true, false};
    LabelRow line{quoted ? RowKind::Verbatim : RowKind::Centred, text, false, true, quoted ? 1U : 0U, row + 1};
    if (!sink->store_line(static_cast<int>(row), line)) break;
  }
  auto plain = std::make_unique<PlainRows>();
  plain->attach(held_geometry(settings), page);
  std::span<const LaidRow> rows = plain->lay(laid, c.rows.size(), verbatim, 1);
  ASSERT_EQ(!rows.empty(), c.plain);
  if (rows.empty()) return;
  EXPECT_EQ(rig->logged(), "");
  std::vector<std::string> quick;
  for (const LaidRow& row : rows) {
    quick.push_back(std::string(row.indent, ' ') + std::string(row.text) + (row.ends_line ? "\n" : ""));
  }
  EXPECT_EQ(quick, rig->rows());
}

std::string chars(std::size_t n, char c = 'x') { return std::string(n, c); }

INSTANTIATE_TEST_SUITE_P(
    Bytes, PlainRowsTest,
    ::testing::Values(PlainCase{3, 40, 0, {"abc", "", chars(38)}, true},
                      PlainCase{3, 40, 0, {chars(39)}, true},
                      PlainCase{3, 40, 0, {"abc", chars(40)}, false},
                      PlainCase{1, 1, 0, {""}, true},
                      PlainCase{1, 0, 0, {""}, false},
                      PlainCase{2, 5, 0, {"\"wider than the label", "\"" + chars(80)}, true},
                      PlainCase{2, 5, 0, {"\"" + chars(81)}, false},
                      PlainCase{2, 80, 0, {chars(79), "\"  blanks kept "}, true},
                      PlainCase{2, 20, 0, {"one", "two", "three"}, false},
                      PlainCase{2, 20, 0, {}, false},
                      PlainCase{20, 80, 0, std::vector<std::string>(20, "row"), true},
                      PlainCase{2, 20, 0, {"R\xC3\xA9sum\xC3\xA9"}, true}));

INSTANTIATE_TEST_SUITE_P(
    CodePages, PlainRowsTest,
    ::testing::Values(PlainCase{3, 30, 850, {"R\xC3\xA9sident", "Stra\xC3\x9F" "e", "K\xC3\xB6ln"}, true},
                      PlainCase{2, 10, 850, {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
                                true},
                      PlainCase{2, 10, 850, {"\xC3\xA9" + chars(9)}, false},
                      PlainCase{2, 30, 850, {"\xC5\x81\xC3\xB3" "d\xC5\xBA"}, false},
                      PlainCase{2, 30, 850, {"e\xCC\x81"}, false},
                      PlainCase{2, 30, 850, {"\xE2\x82\xAC 5"}, false},
                      PlainCase{2, 30, 1252, {"\xE2\x82\xAC 5"}, false},
                      PlainCase{2, 30, 866, {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"}, true},
                      PlainCase{2, 80, 850, {"\"" + chars(198)}, false},
                      PlainCase{2, 80, 850, {chars(200)}, false}));

}  // namespace
