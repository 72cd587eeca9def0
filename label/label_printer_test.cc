#include "label/label_printer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/label_rig.h"
#include "tests/support/texts.h"

namespace {

// A list read and printed three across, as the list printers do, into an
// output that takes fail_after bytes.
struct AcrossRig {
  AcrossRig(const std::string& list, std::size_t fail_after) : rig(make_rig(LabelSettings{1, 4, 0, 2}, list)) {
    rig->out_sink.fail_after = fail_after;
    rig->printer.start(rig->out, &rig->log, StockLayout{held_geometry(rig->settings), 3, 1});
  }
  LabelPrinter::End print_all() const {
    for (long long label = 1; rig->read(); ++label) {
      rig->printer.print(rig->image.rows(), rig->image.label_empty(), 2, label + 1);
    }
    return rig->printer.finish(0);
  }
  std::unique_ptr<LabelRig> rig;
};

// Two copies of each label, three places a row: a label is out once the row
// that holds its last copy is, and the next label is the first of a label
// that may not be.
TEST(LabelPrinterTest, ALabelIsOutOnceTheRowWithItsLastCopyIs) {
  const std::string list = "Aa\nBb\nCc\nDd\n";
  // Rows: "Aa   Aa   Bb", "Bb   Cc   Cc", "Dd   Dd", each and its CR LF 14,
  // 14 and 9 bytes.
  struct Case {
    std::size_t fail_after;
    long long copies;
    long long next_label;
  };
  const Case cases[] = {{0, 0, 1}, {13, 0, 1}, {14, 2, 2}, {27, 2, 2}, {28, 6, 4}, {36, 6, 4}, {37, 8, 5}};
  for (const Case& c : cases) {
    auto rig = std::make_unique<AcrossRig>(list, c.fail_after);
    LabelPrinter::End end = rig->print_all();
    EXPECT_EQ(end.printed, c.fail_after < 37 ? c.copies : 8) << c.fail_after;
    EXPECT_EQ(end.resume, c.fail_after < 37 ? c.next_label : 0) << c.fail_after;
  }
  auto whole = std::make_unique<AcrossRig>(list, 1000);
  LabelPrinter::End end = whole->print_all();
  EXPECT_EQ(end.printed, 8);
  EXPECT_EQ(end.resume, 0);
  EXPECT_EQ(whole->rig->printed(), crlf("Aa   Aa   Bb\nBb   Cc   Cc\nDd   Dd\n"));
}

// A verbatim row too long for any label is logged as cut when it is laid
// out; cut again to make room for the label to its right, it is not logged
// a second time.  One that only the label to its right cuts is logged once.
TEST(LabelPrinterTest, AVerbatimRowIsLoggedAsCutOnce) {
  const std::string too_long = "\"" + std::string(100, 'v') + "\n";
  auto rig = make_rig(LabelSettings{3, 20, 0, 2}, "A\n" + too_long + "B\n\"" + std::string(30, 'w') + "\n");
  rig->printer.start(rig->out, &rig->log, StockLayout{held_geometry(rig->settings), 2, 0});
  for (long long label = 1; rig->read(); ++label) {
    rig->printer.print(rig->image.rows(), rig->image.label_empty(), 2, label + 1);
  }
  rig->printer.finish(0);
  EXPECT_EQ(rig->logged(), truncation_entry(too_long) + " Truncation of:\r\n    \"" + std::string(30, 'w') + "\r\n");
}

TEST(LabelPrinterTest, RawBytesGoOutAsTheyStand) {
  auto rig = make_rig(LabelSettings{1, 10, 0, 1}, "A\n");
  rig->printer.put_raw(std::string("\x1b" "3\n", 3));
  rig->read();
  rig->print();
  rig->printer.finish(0);
  EXPECT_EQ(rig->printed(), std::string("\x1b" "3\n", 3) + "   A\r\n");
}

// A lone label's copies that went out whole are those whose every byte the
// output took.
TEST(LabelPrinterTest, TheCopiesOutOfALoneLabelAreThoseDeliveredWhole) {
  for (std::size_t fail_after : {0, 6, 7, 13, 14, 20, 21, 1000}) {
    auto rig = make_rig(LabelSettings{1, 10, 0, 3}, "Ab\n");
    rig->out_sink.fail_after = fail_after;
    rig->read();
    rig->print();
    rig->printer.finish(0);
    // Each copy is "   Ab" and CR LF, 7 bytes.
    long long whole = static_cast<long long>(fail_after / 7);
    EXPECT_EQ(rig->printer.copies_out(), whole < 3 ? whole : 3) << fail_after;
  }
}

}  // namespace
