#include "common/byte_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Where a scan of text from from to its end may stop when the first of the
// three stands at first (text.size() for none): at it, or short of it in the
// last seven bytes, which the caller looks at one by one.
::testing::AssertionResult StopsFor(const std::string& text, std::size_t from, std::size_t first) {
  std::size_t found = find_first_of_three(text.data(), from, text.size(), '\n', '\r', ',');
  if (found == first || (found >= from && found < first && text.size() - found < 8)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "stopped at " << found << ", the first at " << first << " of "
                                       << text.size();
}

// The first of the three, wherever it stands in a run of up to 40 bytes and
// whichever of them it is, with another after it.  Each run fills a buffer
// of its own size exactly, so that a read past its end shows under the
// address sanitizer.
TEST(ByteScanTest, FindsTheFirstOfThreeAndReadsNothingFromTheEnd) {
  for (std::size_t size = 0; size <= 40; ++size) {
    for (std::size_t at = 0; at <= size; ++at) {
      for (char wanted : {',', '\n', '\r'}) {
        auto buffer = std::make_unique<char[]>(size == 0 ? 1 : size);
        std::memset(buffer.get(), 'x', size);
        if (at < size) buffer[at] = wanted;
        if (at + 3 < size) buffer[at + 3] = wanted == ',' ? '\n' : ',';
        std::size_t found = find_first_of_three(buffer.get(), 0, size, '\n', '\r', ',');
        bool stops = found == at || (found < at && size - found < 8);
        EXPECT_TRUE(stops) << "size " << size << ", " << static_cast<int>(wanted) << " at " << at << ", stopped at "
                           << found;
      }
    }
  }
}

// A scan begun part of the way into the text starts there.
TEST(ByteScanTest, StartsWhereItIsTold) {
  std::string commas(20, ',');
  EXPECT_TRUE(StopsFor(commas + "abcdefghijklmnopqrstuvwxyz,", 20, 46));
  EXPECT_TRUE(StopsFor(commas + "abcdefghijklmnopqrstuvwxyz,tail end", 20, 46));
  EXPECT_TRUE(StopsFor(commas + "abc\rdefghijklmnopqrstuvwxyz", 20, 23));
}

}  // namespace
