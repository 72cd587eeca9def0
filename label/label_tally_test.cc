#include "label/label_tally.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/memory_streams.h"

namespace {

// Labels of the sizes given written one after the other into an output that
// takes fail_after bytes: what went out whole must be exactly the labels
// whose every byte the sink took, and the next label is the first that did
// not.
LabelTally::Count tally_of(const std::vector<std::size_t>& sizes, std::size_t fail_after, int* writes = nullptr) {
  MemorySink sink;
  sink.fail_after = fail_after;
  auto out = std::make_unique<TextOutput>(sink);
  auto tally = std::make_unique<LabelTally>();
  tally->start(*out, 7);
  long long copies = 0;
  long long label = 6;
  for (std::size_t size : sizes) {
    out->put(std::string(size, 'x'));
    copies += 2;
    ++label;
    tally->mark(LabelTally::Count{copies, label + 1});
  }
  out->flush();
  if (writes != nullptr) *writes = sink.writes;
  return tally->out();
}

LabelTally::Count expected_of(const std::vector<std::size_t>& sizes, std::size_t fail_after) {
  LabelTally::Count count{0, 7};
  std::size_t end = 0;
  for (std::size_t size : sizes) {
    end += size;
    if (end > fail_after) break;
    count = LabelTally::Count{count.copies + 2, count.next_label + 1};
  }
  return count;
}

// An empty label, first or between others, adds no byte and is out once
// the bytes before it are, even when none went out at all.
TEST(LabelTallyTest, CountsTheLabelsWhoseBytesAllWentOut) {
  const std::vector<std::size_t> sizes = {0, 100, 0, 50, TextOutput::kBlockSize, 3, 0, 0, 70000, 1};
  std::size_t all = 0;
  for (std::size_t size : sizes) all += size;
  for (std::size_t fail_after :
       {std::size_t{0}, std::size_t{99}, std::size_t{100}, std::size_t{149}, std::size_t{150},
        std::size_t{150 + TextOutput::kBlockSize}, std::size_t{153 + TextOutput::kBlockSize}, all - 1, all,
        all + 5}) {
    LabelTally::Count got = tally_of(sizes, fail_after);
    LabelTally::Count want = expected_of(sizes, fail_after);
    EXPECT_EQ(got.copies, want.copies) << "output lost after " << fail_after;
    EXPECT_EQ(got.next_label, want.next_label) << "output lost after " << fail_after;
  }
  // Nothing went out: the empty first label (labels count from 7, two
  // copies each) is all that did.
  LabelTally::Count none = tally_of(sizes, 0);
  EXPECT_EQ(none.copies, 2);
  EXPECT_EQ(none.next_label, 8);
}

// More labels than marks in one block: the output is flushed early, and the
// count stays exact.
TEST(LabelTallyTest, ManySmallLabelsFlushTheOutputEarly) {
  std::vector<std::size_t> sizes(5 * LabelTally::kMarks, 3);
  int writes = 0;
  for (std::size_t fail_after : {std::size_t{0}, std::size_t{3000}, std::size_t{3071}, std::size_t{3 * 4000 + 1},
                                 std::size_t{1000000}}) {
    LabelTally::Count got = tally_of(sizes, fail_after, &writes);
    EXPECT_EQ(got.copies, expected_of(sizes, fail_after).copies) << fail_after;
    EXPECT_EQ(got.next_label, expected_of(sizes, fail_after).next_label) << fail_after;
  }
  // Nothing lost: every label went out, in a few early writes.
  EXPECT_EQ(tally_of(sizes, 1000000, &writes).next_label, 7 + static_cast<long long>(sizes.size()));
  EXPECT_GE(writes, 4);
}

}  // namespace
