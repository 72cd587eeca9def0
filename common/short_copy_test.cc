#include "common/short_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every size up to well past the last fixed-size piece, at every offset
// within a word: the bytes asked for are written, and not one around them.
TEST(ShortCopyTest, WritesExactlyTheBytesAskedFor) {
  for (std::size_t size = 0; size <= 40; ++size) {
    for (std::size_t offset = 0; offset < 8; ++offset) {
      std::string from(64, '\0');
      for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<char>('a' + i % 26);
      std::string copied(64, '#');
      copy_short(copied.data() + offset, from.data() + offset, size);
      std::string set(64, '#');
      set_short(set.data() + offset, ' ', size);

      std::string expected_copy(64, '#');
      expected_copy.replace(offset, size, from, offset, size);
      std::string expected_set(64, '#');
      expected_set.replace(offset, size, size, ' ');
      EXPECT_EQ(copied, expected_copy) << "size " << size << " at " << offset;
      EXPECT_EQ(set, expected_set) << "size " << size << " at " << offset;
    }
  }
}

}  // namespace
