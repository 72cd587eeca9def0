// The tally over an output whose reader lags behind it, as a pipe's or a
// socket's does: what the reader had not taken when it went is taken back,
// so the resume point is never past the first label it did not take whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "label/label_tally.h"

namespace {

// A pipe of capacity bytes and its reader, which takes what it is given
// until it has taken stop_at bytes, and then goes.  With the reader's
// progress hidden, the pipe tells only its capacity, as a platform that
// cannot count a pipe's unread bytes does.
class LaggingPipe final : public ByteSink {
 public:
  std::size_t write(const char* data, std::size_t size) override {
    std::size_t written = 0;
    while (written < size) {
      if (gone()) return written;
      if (bytes.size() - taken == capacity) {
        take_more();
        continue;
      }
      std::size_t room = capacity - (bytes.size() - taken);
      std::size_t now = size - written < room ? size - written : room;
      bytes.append(data + written, now);
      written += now;
    }
    return written;
  }
  bool close() override { return true; }
  std::uint64_t unread() override { return hidden ? capacity : bytes.size() - taken; }
  ReaderWait wait_for_reader(std::uint64_t at_most) override {
    if (hidden) return ReaderWait::Unknown;
    while (bytes.size() - taken > at_most) {
      if (gone()) return ReaderWait::Gone;
      take_more();
    }
    return ReaderWait::Taken;
  }

  std::string bytes;
  std::size_t taken = 0;
  std::size_t capacity = 4096;
  std::size_t stop_at = std::string::npos;
  bool hidden = false;

 private:
  bool gone() const { return taken >= stop_at; }
  // The reader takes a little at a time, as far as it goes.
  void take_more() {
    const std::size_t more = std::min<std::size_t>(bytes.size() - taken, 100);
    taken = std::min(stop_at, taken + more);
  }
};

struct Result {
  LabelTally::Count count;
  std::size_t taken;
};

// Labels of the sizes given, written one after the other and each marked,
// then the output flushed and waited for, as a list printer ends.
Result run_labels(const std::vector<std::size_t>& sizes, LaggingPipe& pipe) {
  auto out = std::make_unique<TextOutput>(pipe);
  auto tally = std::make_unique<LabelTally>();
  tally->start(*out, 1);
  long long label = 0;
  for (std::size_t size : sizes) {
    if (out->lost()) break;
    out->put(std::string(size, 'x'));
    ++label;
    tally->mark(LabelTally::Count{label, label + 1});
  }
  out->flush();
  out->wait_for_reader(0);
  return Result{tally->out(), pipe.taken};
}

// The first label, from 1, whose bytes the first taken do not all hold.
long long first_not_whole(const std::vector<std::size_t>& sizes, std::size_t taken) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    end += sizes[i];
    if (end > taken) return static_cast<long long>(i) + 1;
  }
  return static_cast<long long>(sizes.size()) + 1;
}

TEST(TallyTakeBackTest, WhatTheReaderLeftUnreadIsTakenBack) {
  std::vector<std::size_t> sizes;
  sizes.reserve(6000);
  for (int i = 0; i < 6000; ++i) sizes.push_back(1 + static_cast<std::size_t>(i % 7) * 13);
  struct Cut {
    std::size_t capacity;
    std::size_t stop_at;
  };
  // A pipe far larger than the labels in flight, one smaller than a label
  // block, and readers that go at once, within a label, at its end, and
  // after nearly all.
  const Cut cuts[] = {{1 << 20, 0},    {1 << 20, 1},    {1 << 20, 40},   {1 << 20, 41},
                      {1 << 20, 1000}, {4096, 123456}, {1 << 20, 200000}, {64, 5000}};
  for (const Cut& cut : cuts) {
    LaggingPipe pipe;
    pipe.capacity = cut.capacity;
    pipe.stop_at = cut.stop_at;
    Result result = run_labels(sizes, pipe);
    long long expected = first_not_whole(sizes, result.taken);
    EXPECT_EQ(result.taken, cut.stop_at);
    EXPECT_EQ(result.count.next_label, expected) << cut.capacity << " " << cut.stop_at;
    EXPECT_EQ(result.count.copies, expected - 1) << cut.capacity << " " << cut.stop_at;
  }
}

// Where the reader's progress cannot be seen, the whole pipe is taken as
// unread, and marks are let go two for one when they would overflow: the
// resume point moves earlier, never later.
TEST(TallyTakeBackTest, AnUnseenReaderMovesTheResumePointEarlierOnly) {
  std::vector<std::size_t> sizes(20 * LabelTally::kMarks, 3);
  for (std::size_t stop_at : {std::size_t{10}, std::size_t{30000}, std::size_t{50000}}) {
    LaggingPipe pipe;
    pipe.capacity = 8192;
    pipe.stop_at = stop_at;
    pipe.hidden = true;
    Result result = run_labels(sizes, pipe);
    long long exact = first_not_whole(sizes, result.taken);
    EXPECT_LE(result.count.next_label, exact) << stop_at;
    // No earlier than the pipe's capacity, and the labels in the marks let go.
    const std::size_t behind = 8192 + std::size_t{2} * 3 * LabelTally::kMarks;
    EXPECT_GE(result.count.next_label, first_not_whole(sizes, stop_at > behind ? stop_at - behind : 0)) << stop_at;
  }
}

}  // namespace
