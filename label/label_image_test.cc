/*
 * Checks how the image lays out, cuts and logs rows, and which bytes the printer then sends.
 * Tables of single rows run through one parameterized test, and the tests after them build whole
 * labels and compare printed bytes and log text exactly. Each test makes its own rig from settings
 * given as lines, columns, blank lines after a label and copies. A label is cleared before rows
 * are stored in it, since storing alone does not reset the others.
 */
#include "label/label_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "tests/support/label_rig.h"
#include "tests/support/texts.h"

namespace {

// A leading quote in text makes the row verbatim and is not part of the expected row; cut says
// whether the truncation entry must be logged.
struct LayoutCase {
  std::int16_t columns;
  std::string text;
  std::string row;
  bool cut;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "C" << c.columns << "_" << case_name_of(c.text); }

class StoreLineTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StoreLineTest, LaysOutOneLine) {
  const LayoutCase& c = GetParam();
  auto rig = make_rig(LabelSettings{1, c.columns, 0, 1});
  rig->image.clear_label();
  std::string buffer = c.text;
  // Filler after the row turns a read past the given size into visible question marks; the longest
  // case, a quote and 198 characters, still leaves one.
  buffer.resize(200, '?');
  rig->image.store_line(0, line_of(buffer.data(), c.text.size()));
  EXPECT_EQ(rig->rows(), std::vector<std::string>{c.row});
  EXPECT_FALSE(rig->image.label_empty());
  EXPECT_EQ(rig->logged(), c.cut ? truncation_entry(c.text) : "");
}

std::string chars(std::size_t n, char c = 'x') { return std::string(n, c); }

// The line end counts in the length: abc with it holds 4 and gets (40 - 4 - 1) / 2 = 17 blanks,
// without it 18. Forty characters and a line end hold 41, so they are logged as cut although the
// row comes out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Width40, StoreLineTest,
    ::testing::Values(
        LayoutCase{40, "abc\n", chars(17, ' ') + "abc\n", false},
        LayoutCase{40, chars(38) + "\n", chars(38) + "\n", false},
        LayoutCase{40, chars(39) + "\n", chars(39) + "\n", false},
        LayoutCase{40, chars(40) + "\n", chars(40) + "\n", true},
        LayoutCase{40, chars(40) + chars(5, 'y') + "\n", chars(40) + "\n", true},
        LayoutCase{40, "\n", chars(19, ' ') + "\n", false},
        LayoutCase{40, "abc", chars(18, ' ') + "abc", false},
        LayoutCase{40, chars(40), chars(40), false},
        LayoutCase{40, chars(41), chars(40) + "\n", true},
        LayoutCase{40, "100% sure  \n", chars(13, ' ') + "100% sure  \n", false},
        LayoutCase{40, "", chars(19, ' '), false}));

// The label's width plays no part here: 81 held characters pass whole, with or without a line end
// among them, while 82 are cut to 80 and given a line end.
INSTANTIATE_TEST_SUITE_P(
    Verbatim, StoreLineTest,
    ::testing::Values(
        LayoutCase{40, "\"  as it stands \"\n", "  as it stands \"\n", false},
        LayoutCase{5, "\"wider than the label\n", "wider than the label\n", false},
        LayoutCase{0, "\"\n", "\n", false},
        LayoutCase{40, "\"" + chars(80) + "\n", chars(80) + "\n", false},
        LayoutCase{40, "\"" + chars(81), chars(81), false},
        LayoutCase{40, "\"" + chars(81) + "\n", chars(80) + "\n", true},
        LayoutCase{40, "\"" + chars(198), chars(80) + "\n", true}));

// A NUL byte is a character like any other: kept, counted and cut.
INSTANTIATE_TEST_SUITE_P(
    NulBytes, StoreLineTest,
    ::testing::Values(
        LayoutCase{10, std::string("a\0b\n", 4), std::string("  a\0b\n", 6), false},
        LayoutCase{3, std::string("ab\0cd\n", 6), std::string("ab\0\n", 4), true},
        LayoutCase{3, std::string("\0\0\0\n", 4), std::string("\0\0\0\n", 4), true},
        LayoutCase{10, std::string("\"\0x\0\n", 5), std::string("\0x\0\n", 4), false}));

// Negative widths behave as width 0, where even a lone line end holds 1 character too many and is
// logged as cut, while an empty row still fits.
INSTANTIATE_TEST_SUITE_P(
    NarrowAndWide, StoreLineTest,
    ::testing::Values(
        LayoutCase{0, "a\n", "\n", true}, LayoutCase{0, "\n", "\n", true},
        LayoutCase{0, "", "", false}, LayoutCase{-1, "abc\n", "\n", true},
        LayoutCase{-25536, "\n", "\n", true}, LayoutCase{1, "\n", "\n", false},
        LayoutCase{1, "a\n", "a\n", true}, LayoutCase{80, chars(79) + "\n", chars(79) + "\n", false},
        LayoutCase{80, chars(80) + "\n", chars(80) + "\n", true},
        LayoutCase{80, chars(198), chars(80) + "\n", true},
        LayoutCase{80, "ab\n", chars(38, ' ') + "ab\n", false}));

// The third row is never stored, so its empty line supplies the line end after raw; the last two
// line ends are the blank lines.
TEST(LabelImageTest, CopiesAreTheRowsThenTheBlankLines) {
  auto rig = make_rig(LabelSettings{3, 10, 2, 3});
  rig->image.clear_label();
  char one[] = "ab\n";
  char two[] = "\"raw";
  rig->image.store_line(0, line_of(one, sizeof one - 1));
  rig->image.store_line(1, line_of(two, sizeof two - 1));
  EXPECT_EQ(rig->print(), 3);
  std::string copy = "   ab\r\nraw\r\n\r\n\r\n";
  EXPECT_EQ(rig->printed(), copy + copy + copy);
  EXPECT_EQ(rig->logged(), "");
}

TEST(LabelImageTest, ARowWithoutNewlineRunsIntoTheNextCopy) {
  auto rig = make_rig(LabelSettings{1, 10, 0, 2});
  rig->image.clear_label();
  char text[] = "end";
  rig->image.store_line(0, line_of(text, sizeof text - 1));
  EXPECT_EQ(rig->print_copies(1), 1);
  EXPECT_EQ(rig->print_copies(1), 1);
  EXPECT_EQ(rig->printed(), "   end   end");
}

// Each copy asked for logs its own entry, and not even the blank line is printed.
TEST(LabelImageTest, AClearedImageWithNothingStoredIsEmpty) {
  auto rig = make_rig(LabelSettings{0, 40, 1, 3});
  rig->image.clear_label();
  EXPECT_TRUE(rig->image.label_empty());
  EXPECT_EQ(rig->print_copies(3), 0);
  EXPECT_EQ(rig->printed(), "");
  EXPECT_EQ(rig->logged(),
            " Attempt to print empty label\r\n Attempt to print empty label\r\n"
            " Attempt to print empty label\r\n");
}

// Before the first clear the image does not count as empty and its eight rows print nothing, so 2
// copies of 2 blank lines give four line ends.
TEST(LabelImageTest, AnImageNeverClearedPrintsOnlyBlankLines) {
  auto rig = make_rig(LabelSettings{8, 40, 2, 2});
  EXPECT_FALSE(rig->image.label_empty());
  EXPECT_EQ(rig->print_copies(2), 2);
  EXPECT_EQ(rig->printed(), "\r\n\r\n\r\n\r\n");
}

// Copies that hold no bytes are still counted as printed.
TEST(LabelImageTest, NegativeLinesBlanksAndCountsRunNoTimes) {
  auto rig = make_rig(LabelSettings{-1, 40, -1, -1});
  EXPECT_EQ(rig->print_copies(-1), 0);
  EXPECT_EQ(rig->print_copies(2), 2);
  EXPECT_EQ(rig->printed(), "");
  EXPECT_EQ(rig->logged(), "");
}

TEST(LabelImageTest, TheLargestCopyIsPrintedWhole) {
  auto rig = make_rig(LabelSettings{MAX_LINES, MAX_COLUMNS, INT16_MAX, 3});
  rig->image.clear_label();
  std::string full = "\"" + std::string(MAX_COLUMNS, '#') + "\n";
  for (int row = 0; row < MAX_LINES; ++row) {
    std::string text = full;
    rig->image.store_line(row, line_of(text.data(), text.size()));
  }
  EXPECT_EQ(rig->print(), 3);
  std::string copy = repeat(MAX_LINES, std::string(MAX_COLUMNS, '#') + "\r\n") + repeat(INT16_MAX, "\r\n");
  ASSERT_EQ(copy.size(), static_cast<std::size_t>(MAX_LINES) * (MAX_COLUMNS + 2) + 2 * kMaxBlanks);
  std::string printed = rig->printed();
  ASSERT_EQ(printed.size(), 3 * copy.size());
  // Compared as a bool so that a mismatch does not dump both huge strings.
  EXPECT_TRUE(printed == copy + copy + copy);
}

TEST(LabelImageTest, RowsOutsideTheImageAreNeverWritten) {
  auto rig = make_rig(LabelSettings{2, 40, 0, 1});
  rig->image.clear_label();
  char text[] = "x\n";
  // A negative row is refused without a log entry, unlike a row past the lines.
  EXPECT_FALSE(rig->image.store_line(-1, line_of(text, sizeof text - 1)));
  EXPECT_EQ(rig->logged(), "");
  // A row past the lines is a label taller than the image.
  EXPECT_FALSE(rig->image.store_line(2, line_of(text, sizeof text - 1)));
  EXPECT_EQ(rig->logged(), lines_exceeded_entry({"\n", "\n"}));
  EXPECT_FALSE(rig->image.store_line(MAX_LINES, line_of(text, sizeof text - 1)));
  // Refused rows leave the label empty.
  EXPECT_TRUE(rig->image.label_empty());
  // Lines above the largest label are held to it.
  auto tall = make_rig(LabelSettings{MAX_LINES + 5, 40, 0, 1});
  tall->image.clear_label();
  EXPECT_TRUE(tall->image.store_line(MAX_LINES - 1, line_of(text, sizeof text - 1)));
  EXPECT_FALSE(tall->image.store_line(MAX_LINES, line_of(text, sizeof text - 1)));
  EXPECT_EQ(tall->image.rows().size(), std::size_t{MAX_LINES});
}

}  // namespace
