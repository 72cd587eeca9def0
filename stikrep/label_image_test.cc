/*
 * Checks LabelImage through its rows, its printed bytes and its log, with both outputs kept in
 * memory. Each layout case stores one line in a fresh image and compares the row and the log
 * entry; the later tests print copies, and try empty labels, negative settings and rows out of
 * range. Rows hold bare newlines, while printed text and log entries are expected with CR LF.
 */
#include "stikrep/label_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/test_support.h"

namespace {

// The entry quotes the line as it came in, before the cut and with any leading double quote.
std::string truncation_entry(const std::string& text) {
  return " Truncation of:\r\n    " + crlf(text);
}

// An image with its standard output and run log in memory.
struct ImageRig {
  // Members are built in the order declared, and the image keeps pointers to settings, log and
  // out, so it must stay last.
  explicit ImageRig(LabelSettings s) : settings(s) {}
  std::string printed() {
    // Text still held in the output reaches the sink only after a flush.
    out.flush();
    return out_sink.bytes;
  }
  std::string logged() {
    log_out.flush();
    return log_sink.bytes;
  }
  LabelSettings settings;
  MemorySink out_sink;
  MemorySink log_sink;
  TextOutput out{out_sink};
  TextOutput log_out{log_sink};
  RunLog log{log_out};
  LabelImage image{settings, log, out};
};

struct LayoutCase {
  std::int16_t columns;
  std::string text;
  std::string row;
  bool truncated;
};

class StoreLineTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StoreLineTest, LaysOutOneLine) {
  const LayoutCase& c = GetParam();
  // The image holds a copy buffer of more than 34,000 bytes, so the rig lives on the heap.
  auto rig = std::make_unique<ImageRig>(LabelSettings{1, c.columns, 0, 1});
  rig->image.clear_label();
  std::string buffer = c.text;
  // store_line works on a writable, terminated buffer and may change it; c.text stays whole for
  // the log check. The longest case has 199 characters, which leaves a terminator.
  buffer.resize(200, '\0');
  rig->image.store_line(0, buffer.data());
  EXPECT_EQ(rig->image.row_text(0), c.row);
  EXPECT_FALSE(rig->image.label_empty());
  EXPECT_EQ(rig->logged(), c.truncated ? truncation_entry(c.text) : "");
}

std::string chars(std::size_t n, char c = 'x') { return std::string(n, c); }

// The newline counts towards the width: 39 characters and a newline just fit in 40, while 40 and a
// newline are cut and logged though the row looks the same. Without a newline, "abc" gets (40 - 3
// - 1) / 2 = 18 spaces, one more than with it.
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

// The label's width plays no part here, only the row's limit of 81 characters, newline included.
// 81 characters without a newline are kept; with one they make 82 and are cut to 80 and a newline.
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

// At width 0 even a lone newline is too long, so it is logged and replaced by a newline; the empty
// text is neither longer nor shorter and stays. Negative widths act as 0.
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

TEST(LabelImageTest, CopiesAreTheRowsThenTheBlankLines) {
  auto rig = std::make_unique<ImageRig>(LabelSettings{3, 10, 2, 3});
  rig->image.clear_label();
  char one[] = "ab\n";
  // No newline of its own: the line break after "raw" comes from the third row, which clear_label
  // set to a newline. The two blank lines follow it.
  char two[] = "\"raw";
  rig->image.store_line(0, one);
  rig->image.store_line(1, two);
  rig->image.print_copies(rig->settings.label_count);
  std::string copy = "   ab\r\nraw\r\n\r\n\r\n";
  EXPECT_EQ(rig->printed(), copy + copy + copy);
  EXPECT_EQ(rig->image.labels_printed(), 3);
  EXPECT_EQ(rig->logged(), "");
}

// Nothing adds the missing newline, and with no blank lines the copies stand side by side, each
// with (10 - 3 - 1) / 2 = 3 spaces.
TEST(LabelImageTest, ARowWithoutNewlineRunsIntoTheNextCopy) {
  auto rig = std::make_unique<ImageRig>(LabelSettings{1, 10, 0, 2});
  rig->image.clear_label();
  char text[] = "end";
  rig->image.store_line(0, text);
  rig->image.print_copy();
  rig->image.print_copy();
  EXPECT_EQ(rig->printed(), "   end   end");
  EXPECT_EQ(rig->image.labels_printed(), 2);
}

TEST(LabelImageTest, AClearedImageWithNothingStoredIsEmpty) {
  auto rig = std::make_unique<ImageRig>(LabelSettings{0, 40, 1, 3});
  rig->image.clear_label();
  EXPECT_TRUE(rig->image.label_empty());
  // Each copy asked for leaves its own log entry, and none counts as printed.
  rig->image.print_copies(3);
  EXPECT_EQ(rig->printed(), "");
  EXPECT_EQ(rig->logged(),
            " Attempt to print empty label\r\n Attempt to print empty label\r\n"
            " Attempt to print empty label\r\n");
  EXPECT_EQ(rig->image.labels_printed(), 0);
}

// Without clear_label the rows are empty strings, not newlines, and the image does not count as
// empty. Two copies of two blank lines give the four line ends.
TEST(LabelImageTest, AnImageNeverClearedPrintsOnlyBlankLines) {
  auto rig = std::make_unique<ImageRig>(LabelSettings{8, 40, 2, 2});
  EXPECT_FALSE(rig->image.label_empty());
  rig->image.print_copies(2);
  EXPECT_EQ(rig->printed(), "\r\n\r\n\r\n\r\n");
  EXPECT_EQ(rig->image.labels_printed(), 2);
}

TEST(LabelImageTest, NegativeLinesBlanksAndCountsRunNoTimes) {
  auto rig = std::make_unique<ImageRig>(LabelSettings{-1, 40, -1, -1});
  rig->image.print_copies(-1);
  EXPECT_EQ(rig->image.labels_printed(), 0);
  rig->image.print_copies(2);
  EXPECT_EQ(rig->printed(), "");
  // The copies have no bytes, yet they count, since the image was never marked empty.
  EXPECT_EQ(rig->image.labels_printed(), 2);
  EXPECT_EQ(rig->logged(), "");
}

TEST(LabelImageTest, RowsOutsideTheImageAreNeverWritten) {
  auto rig = std::make_unique<ImageRig>(LabelSettings{2, 40, 0, 1});
  rig->image.clear_label();
  char text[] = "x\n";
  rig->image.store_line(-1, text);
  // Row 2 exists in storage but lies past the two lines in use, so it is refused just like
  // MAX_LINES.
  rig->image.store_line(2, text);
  rig->image.store_line(MAX_LINES, text);
  EXPECT_TRUE(rig->image.label_empty());
}

}  // namespace
