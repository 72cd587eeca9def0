#include "label/labels_across.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "label/label_tally.h"
#include "tests/support/label_rig.h"
#include "tests/support/texts.h"

namespace {

// A list read and printed three across, as the list printers do, into an
// output that takes fail_after bytes.
struct AcrossRig {
  AcrossRig(const std::string& list, std::size_t fail_after) : rig(make_rig(LabelSettings{1, 4, 0, 2}, list)) {
    rig->out_sink.fail_after = fail_after;
    tally.start(1);
    across.start(rig->settings, 3, 1);
  }
  long long print_all() {
    long long printed = 0;
    for (long long label = 1; rig->read(); ++label) printed += across.print(rig->image, 2, label + 1);
    across.finish();
    rig->out.flush();
    return printed;
  }
  std::unique_ptr<LabelRig> rig;
  LabelTally tally{rig->out};
  LabelsAcross across{rig->out, rig->log, tally};
};

// Two copies of each label, three places a row: a label is out once the row
// that holds its last copy is, and the next label is the first of a label
// that may not be.
TEST(LabelsAcrossTest, ALabelIsOutOnceTheRowWithItsLastCopyIs) {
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
    EXPECT_EQ(rig->print_all(), 8);
    LabelTally::Count out = rig->tally.out();
    EXPECT_EQ(out.copies, c.copies) << c.fail_after;
    EXPECT_EQ(out.next_label, c.next_label) << c.fail_after;
  }
  auto whole = std::make_unique<AcrossRig>(list, 1000);
  whole->print_all();
  EXPECT_EQ(whole->rig->printed(), crlf("Aa   Aa   Bb\nBb   Cc   Cc\nDd   Dd\n"));
}

}  // namespace
