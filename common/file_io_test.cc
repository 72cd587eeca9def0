#include "common/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// System calls that play back a script: each call takes the next step, and
// what was written and how often each call was made is kept.
struct Script {
  std::vector<long> results;  // a byte count, or -1 with the errno below
  std::vector<int> errors;
  std::size_t next = 0;
  std::string written;
  int calls = 0;
  int close_result = 0;
  int closes = 0;
  int waits = 0;
  int wait_result = 0;
  // The reader beyond the descriptor: what it has left unread after each
  // wait for it (the last for good; -1 for what cannot be known), what the
  // descriptor holds at most, and after how many waits the reader goes.
  std::vector<long long> unread = {0};
  long long capacity = 0;
  int reader_waits = 0;
  int gone_after = -1;
  bool lost_asked = false;
};
Script* script = nullptr;

long scripted(const char* data, std::size_t size, char* into) {
  ++script->calls;
  std::size_t step = script->next++;
  long result = step < script->results.size() ? script->results[step] : static_cast<long>(size);
  if (result < 0) {
    errno = script->errors[step];
    return -1;
  }
  auto taken = static_cast<std::size_t>(result) < size ? static_cast<std::size_t>(result) : size;
  if (data != nullptr) script->written.append(data, taken);
  if (into != nullptr) std::memset(into, 'r', taken);
  return static_cast<long>(taken);
}
long scripted_write(int /*fd*/, const char* data, std::size_t size) { return scripted(data, size, nullptr); }
long scripted_read(int /*fd*/, char* data, std::size_t size) { return scripted(nullptr, size, data); }
int scripted_close(int /*fd*/) {
  ++script->closes;
  return script->close_result;
}
int scripted_wait(int /*fd*/) {
  ++script->waits;
  return script->wait_result;
}
long long scripted_unread(int /*fd*/, bool lost) {
  script->lost_asked = script->lost_asked || lost;
  return script->unread[std::min(static_cast<std::size_t>(script->reader_waits), script->unread.size() - 1)];
}
long long scripted_capacity(int /*fd*/) { return script->capacity; }
int scripted_wait_reader(int /*fd*/, int /*microseconds*/) {
  ++script->reader_waits;
  return script->gone_after >= 0 && script->reader_waits > script->gone_after ? -1 : 0;
}
constexpr SystemCalls kScripted{scripted_write,   scripted_read,     scripted_close,      scripted_wait,
                                scripted_unread, scripted_capacity, scripted_wait_reader};

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override { script = &steps; }
  void TearDown() override { script = nullptr; }
  Script steps;
};

TEST_F(FileIoTest, ShortAndInterruptedWritesAreCarriedOn) {
  steps.results = {3, -1, 2, -1, 100};
  steps.errors = {0, EINTR, 0, EINTR, 0};
  FileSink sink(7, kScripted);
  EXPECT_EQ(sink.write("0123456789", 10), 10U);
  EXPECT_EQ(steps.written, "0123456789");
  EXPECT_TRUE(sink.close());
  EXPECT_EQ(steps.closes, 1);
}

// A descriptor left not blocking refuses a write for now; the sink waits
// until it can take more and carries on, losing nothing.
TEST_F(FileIoTest, AWriteRefusedForNowIsWaitedFor) {
  steps.results = {4, -1, -1, 6};
  steps.errors = {0, EAGAIN, EWOULDBLOCK, 0};
  FileSink sink(7, kScripted);
  EXPECT_EQ(sink.write("0123456789", 10), 10U);
  EXPECT_EQ(steps.written, "0123456789");
  EXPECT_EQ(steps.waits, 2);
  EXPECT_TRUE(sink.close());
  // Where there is no waiting, the output is lost.
  steps = Script{};
  steps.results = {-1};
  steps.errors = {EAGAIN};
  steps.wait_result = -1;
  FileSink other(7, kScripted);
  EXPECT_EQ(other.write("0123456789", 10), 0U);
  EXPECT_FALSE(other.close());
}

TEST_F(FileIoTest, AFailedWriteIsTheLastOneTried) {
  for (long failure : {-1L, 0L}) {
    steps = Script{};
    steps.results = {4, failure};
    steps.errors = {0, EPIPE};
    FileSink sink(7, kScripted);
    // A write that takes nothing would take nothing again: it fails as an
    // error does, and so does every write after it, without a call.
    EXPECT_EQ(sink.write("0123456789", 10), 4U) << failure;
    EXPECT_EQ(sink.write("more", 4), 0U);
    EXPECT_EQ(steps.calls, 2);
    EXPECT_EQ(steps.written, "0123");
    EXPECT_FALSE(sink.close());
    EXPECT_EQ(steps.closes, 1);
  }
}

TEST_F(FileIoTest, AFailedCloseIsReported) {
  steps.close_result = -1;
  FileSink sink(7, kScripted);
  EXPECT_EQ(sink.write("x", 1), 1U);
  EXPECT_FALSE(sink.close());
  EXPECT_FALSE(sink.close());  // closed already: the descriptor is not closed twice
  EXPECT_EQ(steps.closes, 1);
}

// Standard output is closed before the log, so that the log can say that
// its close failed (EIO on a network file system), and once more as the
// program ends: the second close reports what the first did.
TEST_F(FileIoTest, ACloseFailureOfStandardOutputIsReportedTwice) {
  steps.close_result = -1;
  FileSink sink(1, kScripted);
  TextOutput out(sink);
  out.put("three labels\n");
  EXPECT_FALSE(out.finish());
  EXPECT_FALSE(out.finish());
  EXPECT_EQ(steps.closes, 1);
  EXPECT_EQ(steps.written, "three labels\r\n");
  steps = Script{};
  FileSink good(1, kScripted);
  TextOutput good_out(good);
  good_out.put("x");
  EXPECT_TRUE(good_out.finish());
  EXPECT_TRUE(good_out.finish());
  EXPECT_EQ(steps.closes, 1);
}

// What the reader has not taken: counted where it can be, else all the
// descriptor holds; once the reader has gone the descriptor is told so.
TEST_F(FileIoTest, TheUnreadBytesAreCountedOrTakenAsTheWholeCapacity) {
  steps.capacity = 65536;
  FileSink sink(1, kScripted);
  steps.unread = {1234};
  EXPECT_EQ(sink.unread(), 1234U);
  EXPECT_FALSE(steps.lost_asked);
  EXPECT_EQ(sink.unread_when_lost(), 1234U);
  EXPECT_TRUE(steps.lost_asked);
  steps.unread = {-1};
  EXPECT_EQ(sink.unread(), 65536U);
  EXPECT_EQ(sink.wait_for_reader(0), ReaderWait::Unknown);
}

// The wait ends when the reader has taken enough, or has gone, which loses
// the output: nothing more is written.
TEST_F(FileIoTest, AWaitForTheReaderEndsWhenItHasTakenEnoughOrGone) {
  steps.unread = {900, 500, 100, 0};
  FileSink sink(1, kScripted);
  EXPECT_EQ(sink.wait_for_reader(100), ReaderWait::Taken);
  EXPECT_EQ(steps.reader_waits, 2);
  EXPECT_EQ(sink.wait_for_reader(0), ReaderWait::Taken);
  steps = Script{};
  steps.unread = {900};
  steps.gone_after = 3;
  FileSink lost(1, kScripted);
  EXPECT_EQ(lost.wait_for_reader(0), ReaderWait::Gone);
  EXPECT_EQ(steps.reader_waits, 4);
  EXPECT_EQ(lost.write("x", 1), 0U);
  EXPECT_EQ(steps.calls, 0);
  EXPECT_FALSE(lost.close());
}

TEST_F(FileIoTest, AnAbandonedOutputWritesNothingAndReportsTheLoss) {
  FileSink sink(1, kScripted);
  sink.abandon();
  EXPECT_EQ(sink.write("x", 1), 0U);
  EXPECT_EQ(steps.calls, 0);
  EXPECT_FALSE(sink.close());
}

TEST_F(FileIoTest, InterruptedReadsAreRetriedAndErrorsReported) {
  steps.results = {-1, 5, 0, -1};
  steps.errors = {EINTR, 0, 0, EIO};
  FileSource source(7, kScripted);
  char data[16];
  EXPECT_EQ(source.read(data, sizeof data), 5);
  EXPECT_EQ(source.read(data, sizeof data), 0);
  EXPECT_EQ(source.read(data, sizeof data), -1);
  source.close();
  source.close();
  EXPECT_EQ(steps.closes, 1);
}

}  // namespace
