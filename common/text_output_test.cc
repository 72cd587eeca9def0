#include "common/text_output.h"

#include <gtest/gtest.h>

#include <string>

#include "common/test_support.h"

namespace {

TEST(TextOutputTest, EveryNewlineGoesOutAsCrLfAndNothingElseChanges) {
  MemorySink sink;
  TextOutput out(sink);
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

TEST(TextOutputTest, LargeOutputGoesOutInWholeBlocks) {
  MemorySink sink;
  TextOutput out(sink);
  std::string text(3 * TextOutput::kBlockSize + 7, '\n');
  out.put(text);
  EXPECT_TRUE(out.finish());
  EXPECT_EQ(sink.bytes, crlf(text));
  // 6 blocks' worth of bytes, in as few writes as the block size allows.
  EXPECT_LE(sink.writes, 7);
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
        TextOutput bulk(bulk_sink);
        MemorySink plain_sink;
        TextOutput plain(plain_sink);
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

TEST(TextOutputTest, ALostWriteIsReportedAtTheEnd) {
  MemorySink sink;
  sink.fail_after = 10;
  TextOutput out(sink);
  out.put("short\n");
  out.flush();
  EXPECT_FALSE(out.lost());
  out.put("this no longer fits\n");
  out.flush();
  EXPECT_TRUE(out.lost());
  out.put("more\n");
  EXPECT_FALSE(out.finish());
  EXPECT_EQ(sink.bytes, "short\r\n");
}

TEST(TextOutputTest, AFailedCloseIsReported) {
  MemorySink sink;
  sink.close_result = false;
  TextOutput out(sink);
  out.put("x");
  EXPECT_FALSE(out.finish());
  EXPECT_EQ(sink.bytes, "x");
}

}  // namespace
