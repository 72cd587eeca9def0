#include "stikgrid/ruler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/test_support.h"

namespace {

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

}  // namespace
