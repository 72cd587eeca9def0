#include "label/list_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/label_rig.h"
#include "tests/support/texts.h"

namespace {

// A list of one-row labels, named by their numbers, that records each call
// made of it and fails a test that reads or passes over a label beyond
// those it holds wanted; a label may ask for copies of its own.
class CountingSource final : public LabelSource {
 public:
  CountingSource(RowSink& rows, long long labels, long long wanted) : rows_(&rows), labels_(labels), wanted_(wanted) {}

  Step read_label(long long number) override {
    calls.push_back("read " + std::to_string(number));
    if (number > wanted_) ADD_FAILURE() << "label " << number << " read beyond the last wanted";
    if (number > labels_) return Step::End;
    if (number == fault_at) return Step::Fault;
    text_ = "L" + std::to_string(number) + "\n";
    rows_->clear_label();
    rows_->store_line(0, line_of(text_.data(), text_.size()));
    last_ = number;
    return Step::Label;
  }
  Step skip_label(long long number) override {
    calls.push_back("skip " + std::to_string(number));
    if (number > wanted_) ADD_FAILURE() << "label " << number << " passed over beyond the last wanted";
    return number > labels_ ? Step::End : Step::Label;
  }
  std::int16_t label_copies(std::int16_t asked) const override {
    auto own = copies.find(last_);
    return own != copies.end() ? own->second : asked;
  }

  std::vector<std::string> calls;
  std::map<long long, std::int16_t> copies;
  long long fault_at = 0;

 private:
  RowSink* rows_;
  long long labels_;
  long long wanted_;
  long long last_ = 0;
  std::string text_;
};

std::vector<std::string> calls_from(long long first, long long last, const char* what) {
  std::vector<std::string> calls;
  for (long long n = first; n <= last; ++n) calls.push_back(std::string(what) + " " + std::to_string(n));
  return calls;
}

std::string labels_from(long long first, long long last) {
  std::string out;
  for (long long n = first; n <= last; ++n) out += "L" + std::to_string(n) + "\n";
  return crlf(out);
}

// Ranges at the start, in the middle, at the end and past the end of a list
// of five: the labels before the first are passed over, those from the
// first to the last printed, and nothing after the last is asked of the
// source at all.  A list that ends first ends the range.
TEST(ListLoopTest, PrintsTheRangeAndReadsNothingAfterIt) {
  struct Case {
    long long first;
    long long last;  // 0 for the list's end
    long long printed_first;
    long long printed_last;
    long long asked;  // the last label asked of the source
  };
  const Case cases[] = {
      {1, 1, 1, 1, 1}, {1, 2, 1, 2, 2}, {2, 4, 2, 4, 4}, {3, 3, 3, 3, 3},
      {4, 5, 4, 5, 5}, {5, 5, 5, 5, 5}, {4, 9, 4, 5, 6}, {1, 0, 1, 5, 6},
      {6, 8, 6, 5, 6}, {7, 7, 7, 5, 6},
  };
  for (const Case& c : cases) {
    auto rig = make_rig(LabelSettings{1, 4, 0, 1});
    CountingSource source(rig->image, 5, c.last > 0 ? c.last : 1000);
    ListEnd end = print_list(source, rig->image, rig->printer, ListPlan{1, c.first, c.last, nullptr});
    std::string where = std::to_string(c.first) + "-" + std::to_string(c.last);
    EXPECT_EQ(rig->printed(), labels_from(c.printed_first, c.printed_last)) << where;
    EXPECT_EQ(end.printed.printed, c.printed_last >= c.printed_first ? c.printed_last - c.printed_first + 1 : 0)
        << where;
    EXPECT_EQ(end.printed.resume, 0) << where;
    std::vector<std::string> calls = calls_from(1, std::min(c.first - 1, c.asked), "skip");
    std::vector<std::string> reads = calls_from(c.first, c.asked, "read");
    calls.insert(calls.end(), reads.begin(), reads.end());
    EXPECT_EQ(source.calls, calls) << where;
  }
}

// A label's own copies replace those asked of every label: none prints
// nothing and numbers nothing, and the count counts copies.  A fault
// within the range stops the list there, to be resumed from it.
TEST(ListLoopTest, ALabelsOwnCopiesAndAFaultWithinTheRange) {
  auto rig = make_rig(LabelSettings{1, 6, 0, 1});
  CountingSource source(rig->image, 6, 5);
  source.copies = {{2, 0}, {3, 3}};
  source.fault_at = 5;
  LabelNumbers numbers;
  numbers.start(held_geometry(rig->settings), rig->log);
  ListEnd end = print_list(source, rig->image, rig->printer, ListPlan{2, 1, 5, &numbers});
  EXPECT_EQ(rig->printed(), crlf(" L1  1\n L1  1\n L3  3\n L3  3\n L3  3\n L4  4\n L4  4\n"));
  EXPECT_EQ(end.printed.printed, 7);
  EXPECT_EQ(end.printed.resume, 5);
  EXPECT_TRUE(end.faulted);
  EXPECT_EQ(rig->logged(), "");
}

}  // namespace
