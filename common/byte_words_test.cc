#include "common/byte_words.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace byte_words;

// A byte equal to the one sought at each place of a word, among bytes of
// every other value: it alone is marked, counted once and found where it
// stands in memory, whichever way round the machine keeps a word.
TEST(ByteWordsTest, AMatchIsMarkedAndFoundWhereItStands) {
  for (int sought : {0, int{'\n'}, int{'"'}, 0x7F, 0x80, 0xFF}) {
    for (int other = 0; other < 256; ++other) {
      if (other == sought) continue;
      for (std::size_t place = 0; place < kWordBytes; ++place) {
        std::string bytes(kWordBytes, static_cast<char>(other));
        bytes[place] = static_cast<char>(sought);
        Word marks = bytes_equal(load(bytes.data()), static_cast<char>(sought));
        ASSERT_EQ(count_marked(marks), 1U) << sought << " among " << other << " at " << place;
        ASSERT_EQ(first_marked(marks), place) << sought << " among " << other;
        ASSERT_EQ(bits_of_marked(marks), 1U << place) << sought << " among " << other;
      }
      std::string none(kWordBytes, static_cast<char>(other));
      ASSERT_EQ(bytes_equal(load(none.data()), static_cast<char>(sought)), 0U) << sought << " among " << other;
    }
  }
}

TEST(ByteWordsTest, SeveralMatchesAreAllMarkedAndTheFirstFound) {
  const char bytes[] = "a\nb\n\n\x80\n\n";
  Word marks = bytes_equal(load(bytes), '\n');
  EXPECT_EQ(count_marked(marks), 5U);
  EXPECT_EQ(first_marked(marks), 1U);
  EXPECT_EQ(bits_of_marked(marks), 0b11011010U);
  EXPECT_EQ(bits_of_marked(bytes_equal(load("\n\n\n\n\n\n\n\n"), '\n')), 0xFFU);
}

}  // namespace
