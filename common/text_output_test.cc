#include "common/text_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/memory_streams.h"
#include "tests/support/texts.h"

namespace {

TEST(TextOutputTest, EveryNewlineGoesOutAsCrLfAndNothingElseChanges) {
  MemorySink sink;
  auto output = std::make_unique<TextOutput>(sink);
  TextOutput& out = *output;
  std::string all_bytes;
  for (int c = 0; c < 256; ++c) all_bytes += static_cast<char>(c);
  out.put("a\n\nb\r\n");
  out.put(all_bytes);
  out.put_number(-25536);
  out.put_number(0);
  EXPECT_TRUE(out.finish());
  EXPECT_TRUE(sink.closed);
  EXPECT_EQ(sink.bytes, "a\r\n\r\nb\r\r\n" + crlf(all_bytes) + "-255360");
}

TEST(TextOutputTest, LargeOutputGoesOutInBlocksOf256KiB) {
  MemorySink sink;
  auto out = std::make_unique<TextOutput>(sink);
  // 512 KiB of newlines is 1 MiB of output: four full blocks.
  std::string text(std::size_t{512} * 1024, '\n');
  out->put(text);
  EXPECT_TRUE(out->finish());
  EXPECT_EQ(sink.bytes, crlf(text));
  EXPECT_EQ(sink.writes, 4);
}

// put_repeated must give the same bytes as that many puts, whatever was
// buffered before it and however the copies fall across blocks.
TEST(TextOutputTest, RepeatedTextMatchesRepeatedPuts) {
  const std::string units[] = {"x", "\n", "ab\ncd\n", std::string(1000, '-') + "\n",
                               std::string(40000, '\n'),
                               std::string(TextOutput::kBlockSize - 1, 'z') + "\n",
                               std::string(TextOutput::kBlockSize, 'q')};
  for (const std::string& unit : units) {
    for (std::uint64_t count : {0ULL, 1ULL, 2ULL, 3ULL, 1000ULL}) {
      for (std::size_t before : {std::size_t{0}, std::size_t{5}, TextOutput::kBlockSize - 3}) {
        MemorySink bulk_sink;
        auto bulk_out = std::make_unique<TextOutput>(bulk_sink);
        TextOutput& bulk = *bulk_out;
        MemorySink plain_sink;
        auto plain_out = std::make_unique<TextOutput>(plain_sink);
        TextOutput& plain = *plain_out;
        std::string prefix(before, 'p');
        bulk.put(prefix);
        plain.put(prefix);
        bulk.put_repeated(unit, count);
        for (std::uint64_t i = 0; i < count; ++i) plain.put(unit);
        bulk.put("end\n");
        plain.put("end\n");
        ASSERT_TRUE(bulk.finish());
        ASSERT_TRUE(plain.finish());
        ASSERT_EQ(bulk_sink.bytes, plain_sink.bytes)
            << "unit size " << unit.size() << ", count " << count << ", after " << before;
      }
    }
  }
}

// Bytes laid out in the block and committed, then repeated from there, go
// out as the same bytes put as often, whatever the block held before and
// wherever the copies fall across blocks.
TEST(TextOutputTest, CommittedBytesRepeatAsRepeatedPuts) {
  const std::string units[] = {"x", "ab\r\n", std::string(1000, '-') + "\r\n", std::string(70000, 'w'),
                               std::string(TextOutput::kBlockSize, 'q')};
  for (const std::string& unit : units) {
    for (std::uint64_t count : {1ULL, 2ULL, 3ULL, 40ULL}) {
      for (std::size_t before : {std::size_t{0}, std::size_t{5}, TextOutput::kBlockSize - 3}) {
        MemorySink laid_sink;
        auto laid = std::make_unique<TextOutput>(laid_sink);
        MemorySink plain_sink;
        auto plain = std::make_unique<TextOutput>(plain_sink);
        std::string prefix(before, 'p');
        laid->put_raw(prefix);
        plain->put_raw(prefix);
        char* room = laid->reserve(unit.size());
        ASSERT_NE(room, nullptr);
        std::copy_n(unit.data(), unit.size(), room);
        laid->commit(unit.size());
        laid->repeat_committed(unit.size(), count - 1);
        for (std::uint64_t i = 0; i < count; ++i) plain->put_raw(unit);
        laid->put_raw("end");
        plain->put_raw("end");
        ASSERT_TRUE(laid->finish());
        ASSERT_TRUE(plain->finish());
        ASSERT_EQ(laid_sink.bytes, plain_sink.bytes)
            << "unit size " << unit.size() << ", count " << count << ", after " << before;
      }
    }
  }
}

// Newlines are counted eight bytes at a time and the text between them
// copied whole: a newline, or a run of them, at every place of a word and
// at either end, among bytes of every value, is expanded and counted as a
// byte at a time would.
TEST(TextOutputTest, NewlinesAreExpandedWhereverTheyStand) {
  std::string others;
  for (int c = 0; c < 256; ++c) {
    if (c != '\n') others += static_cast<char>(c);
  }
  std::vector<std::string> texts = {"", "\n", std::string(100, '\n'), others, others + "\n" + others};
  for (std::size_t size = 1; size <= 20; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (std::size_t run : {1, 2, 9}) {
        std::string text;
        for (std::size_t i = 0; i < size; ++i) text += others[(i * 53 + at) % others.size()];
        text.replace(at, std::min(run, size - at), std::min(run, size - at), '\n');
        texts.push_back(text);
      }
    }
  }
  for (const std::string& text : texts) {
    std::string expected = crlf(text);
    EXPECT_EQ(expanded_size(text), expected.size()) << case_name_of(text);
    std::string out(2 * text.size() + 1, '#');
    std::size_t written = expand_newlines(text, out.data());
    EXPECT_EQ(out.substr(0, written), expected) << case_name_of(text);
    EXPECT_EQ(out.substr(written), std::string(out.size() - written, '#')) << case_name_of(text);
  }
}

// Raw bytes go out as they stand, filling each block before it goes, and a
// caller that lays out its own text in the block gets room that never runs
// past it.
TEST(TextOutputTest, RawBytesAndReservedRoomGoOutAsWritten) {
  MemorySink sink;
  auto out = std::make_unique<TextOutput>(sink);
  out->put_raw("a\nb\r\n");
  std::string big(TextOutput::kBlockSize + 10, '\n');
  out->put_raw(big);
  EXPECT_EQ(sink.writes, 1);
  EXPECT_EQ(sink.bytes.size(), TextOutput::kBlockSize);
  EXPECT_EQ(out->position(), 5 + big.size());
  // Room that is there is used in place; room that is not sends the block.
  char* room = out->reserve(5);
  ASSERT_NE(room, nullptr);
  std::copy_n("xy\r\n", 4, room);
  out->commit(4);
  EXPECT_EQ(sink.writes, 1);
  room = out->reserve(TextOutput::kBlockSize);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(sink.writes, 2);
  room[0] = 'z';
  out->commit(1);
  EXPECT_EQ(out->reserve(TextOutput::kBlockSize + 1), nullptr);
  EXPECT_TRUE(out->finish());
  EXPECT_EQ(sink.bytes, "a\nb\r\n" + big + "xy\r\nz");
}

TEST(TextOutputTest, AfterALostWriteNothingMoreIsTried) {
  MemorySink sink;
  sink.fail_after = 10;
  auto out = std::make_unique<TextOutput>(sink);
  out->put("short\n");
  out->flush();
  EXPECT_FALSE(out->lost());
  EXPECT_EQ(out->delivered(), 7U);
  out->put("this no longer fits\n");
  EXPECT_EQ(out->position(), 7U + 21U);
  out->flush();
  EXPECT_TRUE(out->lost());
  EXPECT_EQ(sink.writes, 2);
  // What the sink took of the block that failed counts as delivered.
  EXPECT_EQ(out->delivered(), 10U);
  // However many copies are asked for, the sink hears nothing more.
  out->put_repeated("copy\n", 1000000);
  out->put(std::string(std::size_t{1} << 20, 'x'));
  EXPECT_FALSE(out->finish());
  EXPECT_EQ(sink.writes, 2);
  EXPECT_EQ(sink.bytes, "short\r\nthi");
  EXPECT_EQ(out->delivered(), 10U);
}

// The position counts every byte written, whichever way, and what the sink
// took is all of it once flushed.
TEST(TextOutputTest, PositionAndDeliveredCountEveryByte) {
  MemorySink sink;
  auto out = std::make_unique<TextOutput>(sink);
  out->put("ab\n");
  out->put_repeated(std::string(1000, 'c') + "\n", 1000);
  out->put_number(-12);
  std::uint64_t all = 4 + 1002 * 1000 + 3;
  EXPECT_EQ(out->position(), all);
  EXPECT_LT(out->delivered(), all);
  out->flush();
  EXPECT_EQ(out->delivered(), all);
  EXPECT_EQ(sink.bytes.size(), all);
}

TEST(TextOutputTest, AFailedCloseIsReported) {
  MemorySink sink;
  sink.close_result = false;
  auto out = std::make_unique<TextOutput>(sink);
  out->put("x");
  EXPECT_FALSE(out->finish());
  EXPECT_EQ(sink.bytes, "x");
}

}  // namespace
