#include "common/newline_marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using MarkNewlines = void (*)(const char* data, std::size_t size, std::uint64_t* marks);

// The marks that mark makes, bit by bit, of size bytes of filler with a
// newline at newline (none when it is size) and, to see that the first is
// not hidden by it, another at the end; the word after the last is left as
// it was.
void expect_marked(MarkNewlines mark, const std::string& filler, std::size_t size, std::size_t newline) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += filler[(i * 37 + newline) % filler.size()];
  if (newline < size) text[newline] = '\n';
  if (size > 3 && newline + 3 < size) text[size - 1] = '\n';
  std::vector<std::uint64_t> marks((size + 63) / 64 + 1, 0x5A5A5A5A5A5A5A5AU);
  mark(text.data(), size, marks.data());
  for (std::size_t i = 0; i < (size + 63) / 64 * 64; ++i) {
    bool marked = (marks[i / 64] >> (i % 64) & 1U) != 0;
    ASSERT_EQ(marked, i < size && text[i] == '\n') << "size " << size << ", newline " << newline << ", bit " << i;
  }
  EXPECT_EQ(marks.back(), 0x5A5A5A5A5A5A5A5AU) << "size " << size;
}

// The marks of a newline at every place of every word, among bytes of
// every value (NUL and those from 0x80 up included, which a scan that
// compares signed bytes or lets a borrow cross bytes gets wrong), for sizes
// that end anywhere in a word; the plain way and the processor's own alike.
TEST(NewlineMarksTest, EveryNewlineAndNothingElseIsMarked) {
  std::string filler;
  for (int c = 0; c < 256; ++c) {
    if (c != '\n') filler += static_cast<char>(c);
  }
  for (MarkNewlines mark : {&mark_newlines, &mark_newlines_plain}) {
    for (std::size_t size : {0, 1, 7, 8, 9, 63, 64, 65, 127, 128, 200, 255}) {
      for (std::size_t newline = 0; newline <= size; ++newline) {
        ASSERT_NO_FATAL_FAILURE(expect_marked(mark, filler, size, newline));
      }
    }
  }
}

TEST(NewlineMarksTest, ABlockOfNewlinesIsAllMarks) {
  std::string text(1000, '\n');
  std::vector<std::uint64_t> marks(16);
  mark_newlines(text.data(), text.size(), marks.data());
  for (std::size_t w = 0; w < 15; ++w) EXPECT_EQ(marks[w], ~std::uint64_t{0}) << w;
  EXPECT_EQ(marks[15], (std::uint64_t{1} << (1000 - 960)) - 1);
}

}  // namespace
