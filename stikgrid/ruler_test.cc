#include "stikgrid/ruler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/memory_streams.h"
#include "tests/support/texts.h"

namespace {

using stikgrid::fill_ruler;
using stikgrid::MAX_RULER_COLUMNS;
using stikgrid::print_pattern;

std::string ruler(std::size_t columns) {
  std::string row(columns + 3, '?');
  fill_ruler(row.data(), columns);
  return row;
}

TEST(FillRulerTest, BarsEveryFifthColumnFromZero) {
  EXPECT_EQ(ruler(0), "???");
  EXPECT_EQ(ruler(1), "|???");
  EXPECT_EQ(ruler(5), "|----???");
  EXPECT_EQ(ruler(6), "|----|???");
  EXPECT_EQ(ruler(12), "|----|----|-???");
  std::string full = ruler(MAX_RULER_COLUMNS);
  for (std::size_t k = 0; k < MAX_RULER_COLUMNS; ++k) {
    ASSERT_EQ(full[k], k % 5 == 0 ? '|' : '-') << "column " << k;
  }
  EXPECT_EQ(full.substr(MAX_RULER_COLUMNS), "???");
}

TEST(PrintPatternTest, LabelsOfRowsAndBlankLines) {
  MemorySink sink;
  auto out = std::make_unique<TextOutput>(sink);
  print_pattern(*out, LabelSettings{2, 7, 1, 2});
  out->finish();
  EXPECT_EQ(sink.bytes, "|----|-\r\n|----|-\r\n\r\n|----|-\r\n|----|-\r\n\r\n");
}

// Across, the rulers of a row of labels stand side by side with the gap
// between them and nothing after the last; the last row holds the labels
// left over, and the blank lines follow each row.
TEST(PrintPatternTest, LabelsAcrossFillRowsOfLabels) {
  MemorySink sink;
  auto out = std::make_unique<TextOutput>(sink);
  print_pattern(*out, LabelSettings{2, 4, 1, 3}, 2, 1);
  out->finish();
  EXPECT_EQ(sink.bytes, crlf("|--- |---\n|--- |---\n\n|---\n|---\n\n"));
}

// A label small enough to be built whole and one too large for that give
// the same labels as row after row would.
TEST(PrintPatternTest, SmallAndLargeLabelsAlike) {
  struct Case {
    LabelSettings settings;
    std::string label;
  };
  const Case cases[] = {
      {{3, 4, 2, 1000}, repeat(3, "|---\r\n") + "\r\n\r\n"},
      {{300, 500, 3, 3}, repeat(300, repeat(100, "|----") + "\r\n") + "\r\n\r\n\r\n"},
      {{1, 1, -1, 2}, "|\r\n"},
      {{-5, 7, 1, 4}, "\r\n"},
  };
  for (const Case& c : cases) {
    MemorySink sink;
    auto out = std::make_unique<TextOutput>(sink);
    print_pattern(*out, c.settings);
    EXPECT_TRUE(out->finish());
    EXPECT_TRUE(sink.bytes == repeat(static_cast<std::size_t>(c.settings.label_count), c.label))
        << c.settings.lines << " rows of " << c.settings.columns;
  }
}

}  // namespace
