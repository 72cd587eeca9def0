#include "label/label_numbers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/label_rig.h"
#include "tests/support/texts.h"

namespace {

// A label of two lines on a label of columns, laid out by the image, its
// bottom row bottom, numbered as the list printers number it.
// What the image logged of the label is kept apart.
struct NumberRig {
  NumberRig(std::size_t columns, const std::string& bottom, long long label)
      : rig(make_rig(LabelSettings{2, static_cast<std::int16_t>(columns), 0, 1})), number(label) {
    rig->log.begin_label(number);
    rig->image.clear_label();
    std::string top = "Top\n";
    rig->image.store_line(0, line_of(top.data(), top.size()));
    if (!bottom.empty()) rig->image.store_line(1, line_of(bottom.data(), bottom.size()));
    laid_out = rig->logged();
    numbers.start(held_geometry(rig->settings), rig->log);
  }
  std::vector<std::string> numbered() {
    std::vector<std::string> rows;
    for (const LaidRow& row : numbers.numbered(rig->image.rows(), number)) rows.emplace_back(row.text);
    return rows;
  }
  // What numbering logged.
  std::string logged() const { return rig->logged().substr(laid_out.size()); }

  std::unique_ptr<LabelRig> rig;
  long long number;
  std::string laid_out;
  LabelNumbers numbers;
};

const std::string kNoRoomEntry = " No room for the label number\r\n";

// The bottom row of a label of columns, width characters wide, centred or
// verbatim, numbered with number: the number goes where the row's text
// leaves room for it and a blank before it, and then the row is its
// laid-out text, blanks and the number ending at the last column; else the
// row is left as it was and the log says so.  The top row is never touched.
void expect_bottom_row_numbered(std::size_t columns, long long number, std::size_t width, bool verbatim) {
  const std::size_t digits = std::to_string(number).size();
  // A centred row of no characters is no row at all.
  std::string bottom;
  if (verbatim || width > 0) bottom = (verbatim ? "\"" : "") + std::string(width, 'x') + "\n";
  NumberRig rig(columns, bottom, number);
  std::string laid(rig.rig->image.rows()[1].text);
  std::vector<std::string> rows = rig.numbered();
  ASSERT_EQ(rows.size(), 2U);
  std::string where = std::to_string(number) + (verbatim ? " verbatim " : " centred ") + std::to_string(width);
  EXPECT_EQ(rows[0], rig.rig->image.rows()[0].text) << where;
  if (laid.size() + 1 + digits <= columns) {
    EXPECT_EQ(rows[1], laid + std::string(columns - laid.size() - digits, ' ') + std::to_string(number)) << where;
    EXPECT_EQ(rig.logged(), "") << where;
  } else {
    EXPECT_EQ(rows[1], laid) << where;
    // Under the label's heading, unless the image's entries wrote it.
    std::string heading = rig.laid_out.empty() ? " Label " + std::to_string(number) + ":\r\n" : "";
    EXPECT_EQ(rig.logged(), heading + kNoRoomEntry) << where;
  }
}

// Bottom rows of every width up to the label's, centred and verbatim (as
// they stand), with numbers of one digit and of several.
TEST(LabelNumbersTest, BottomRowsOfEveryWidth) {
  const std::size_t columns = 12;
  for (long long number : {7LL, 123LL}) {
    for (std::size_t width = 0; width <= columns; ++width) {
      for (bool verbatim : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(expect_bottom_row_numbered(columns, number, width, verbatim));
      }
    }
  }
}

// The rule at its edges, written out: a row ending two columns short of
// the label's right edge takes a one-digit number, one column short does
// not; a row too wide for the label, cut to it or verbatim, takes none.
TEST(LabelNumbersTest, TheEdgesOfTheRule) {
  struct Case {
    std::size_t columns;
    std::string bottom;
    long long number;
    std::string row;
  };
  const Case cases[] = {
      {10, "\"12345678\n", 9, "12345678 9"},
      {10, "\"123456789\n", 9, "123456789"},
      {10, "\"1234567\n", 42, "1234567 42"},
      {10, "\"1234567\n", 420, "1234567"},
      {10, "", 5, "         5"},
      {10, "ab\n", 5, "   ab    5"},  // (10 - 2 - 2) / 2 blanks before it
      {10, "\"" + std::string(20, 'v') + "\n", 5, std::string(20, 'v')},
      {10, std::string(20, 'c') + "\n", 5, std::string(10, 'c')},
      {4, "", 123, " 123"},
      {3, "", 123, ""},
  };
  for (const Case& c : cases) {
    NumberRig rig(c.columns, c.bottom, c.number);
    EXPECT_EQ(rig.numbered()[1], c.row) << c.bottom << " " << c.number;
  }
}

// The number goes on the bottom row of the label's lines, whatever rows
// the label has, and on one line alone where the label has one.
TEST(LabelNumbersTest, TheBottomRowIsTheLabelsLastLine) {
  auto rig = make_rig(LabelSettings{1, 8, 0, 1});
  rig->image.clear_label();
  std::string only = "One\n";
  rig->image.store_line(0, line_of(only.data(), only.size()));
  LabelNumbers numbers;
  numbers.start(held_geometry(rig->settings), rig->log);
  std::span<const LaidRow> rows = numbers.numbered(rig->image.rows(), 3);
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].text, " One   3");
  EXPECT_TRUE(rows[0].ends_line);
  // The image's own rows are as they were laid out.
  EXPECT_EQ(rig->image.rows()[0].text, " One");
}

}  // namespace
