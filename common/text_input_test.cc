#include "common/text_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/memory_streams.h"

namespace {

using LongLines = TextInput::LongLines;

// Reads every line of text with a buffer of size bytes, fed in reads of
// chunk bytes.
std::vector<std::string> lines_of(const std::string& text, std::size_t size = 200, std::size_t chunk = 4096,
                                  LongLines long_lines = LongLines::InPieces) {
  MemorySource source(text, chunk);
  TextInput in;
  in.attach(source, long_lines);
  std::vector<std::string> lines;
  char line[512];
  while (std::size_t length = in.read_line(line, size)) lines.emplace_back(line, length);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(TextInputTest, ReadsLinesWithTheirNewlines) {
  EXPECT_EQ(lines_of("one\ntwo\n\nlast"), (Lines{"one\n", "two\n", "\n", "last\n"}));
  EXPECT_EQ(lines_of(""), Lines{});
}

TEST(TextInputTest, DropsEveryCarriageReturn) {
  EXPECT_EQ(lines_of("a\r\nb\rc\r\r\n\r"), (Lines{"a\n", "bc\n"}));
  EXPECT_EQ(lines_of("\r\r\r"), Lines{});
}

TEST(TextInputTest, CtrlZEndsTheText) {
  EXPECT_EQ(lines_of("a\nb\x1A" "c\nd\n"), (Lines{"a\n", "b\n"}));
  EXPECT_EQ(lines_of("\x1A" "a\n"), Lines{});
}

TEST(TextInputTest, LongLinesComeInPiecesOfOneLessThanTheBuffer) {
  std::string long_line = std::string(199, 'a') + std::string(199, 'b') + "cc\n";
  EXPECT_EQ(lines_of(long_line), (Lines{std::string(199, 'a'), std::string(199, 'b'), "cc\n"}));
  // A line of exactly 199 characters leaves its newline for the next read.
  EXPECT_EQ(lines_of(std::string(199, 'x') + "\n"), (Lines{std::string(199, 'x'), "\n"}));
  // So does one that ends the text without a newline: it is read as if it
  // had one.
  EXPECT_EQ(lines_of(std::string(199, 'x')), (Lines{std::string(199, 'x'), "\n"}));
  EXPECT_EQ(lines_of(std::string(200, 'x')), (Lines{std::string(199, 'x'), "x\n"}));
  // Carriage returns do not count toward the 199.
  EXPECT_EQ(lines_of(std::string(198, 'y') + "\r\r\n"), Lines{std::string(198, 'y') + "\n"});
}

// Whole, a line of any length is one line: at most 199 characters before
// its newline are kept, and the newline; what lies between is dropped and
// said to be.
TEST(TextInputTest, WholeLinesKeepTheirStartAndNewline) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, bool>> lines;  // each kept, and whether it was cut
  };
  std::string a199(199, 'a');
  const Case cases[] = {
      {"short\n" + a199 + "\nnext", {{"short\n", false}, {a199 + "\n", false}, {"next\n", false}}},
      {a199 + "b\nafter\n", {{a199 + "\n", true}, {"after\n", false}}},
      {a199 + std::string(5000, 'c') + "\n", {{a199 + "\n", true}}},
      // Carriage returns do not count, wherever they stand.
      {a199 + "\r\r\n", {{a199 + "\n", false}}},
      {a199 + "\rd\r\n", {{a199 + "\n", true}}},
      // A last line without a newline is read as if it had one.
      {a199 + "eee", {{a199 + "\n", true}}},
      {"last", {{"last\n", false}}},
      // Ctrl-Z ends the text in the dropped part too.
      {a199 + "ff\x1A" "gg\nlost\n", {{a199 + "\n", true}}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {1, 7, 4096}) {
      MemorySource source(c.text, chunk);
      TextInput in;
      in.attach(source, LongLines::Whole);
      char line[200];
      for (const auto& [kept, cut] : c.lines) {
        std::size_t length = in.read_line(line, sizeof line);
        EXPECT_EQ(std::string(line, length), kept) << "chunk " << chunk;
        EXPECT_EQ(in.line_cut(), cut) << "chunk " << chunk << ": " << kept.substr(0, 10);
      }
      EXPECT_EQ(in.read_line(line, sizeof line), 0U);
    }
  }
}

// Lines are numbered as they begin, read or passed over; the pieces of a
// long line are one line.
TEST(TextInputTest, LinesAreNumbered) {
  for (LongLines long_lines : {LongLines::InPieces, LongLines::Whole}) {
    MemorySource source("one\r\ntwo\n" + std::string(250, 'x') + "\nfour\nfive", 3);
    TextInput in;
    in.attach(source, long_lines);
    char line[200];
    in.read_line(line, sizeof line);
    EXPECT_EQ(in.line_number(), 1U);
    in.skip_line(sizeof line);
    EXPECT_EQ(in.line_number(), 2U);
    in.read_line(line, sizeof line);
    EXPECT_EQ(in.line_number(), 3U);
    if (long_lines == LongLines::InPieces) {
      in.read_line(line, sizeof line);
      EXPECT_EQ(in.line_number(), 3U);
    }
    std::size_t length = in.read_line(line, sizeof line);
    EXPECT_EQ(std::string(line, length), "four\n");
    EXPECT_EQ(in.line_number(), 4U);
    in.read_line(line, sizeof line);
    EXPECT_EQ(in.line_number(), 5U);
  }
}

TEST(TextInputTest, LinesSpanningReadsComeOutWhole) {
  std::string text = "first line\r\nsecond\n" + std::string(150, 'z') + "\n";
  for (std::size_t chunk : {1, 2, 3, 7, 64}) {
    EXPECT_EQ(lines_of(text, 200, chunk), (Lines{"first line\n", "second\n", std::string(150, 'z') + "\n"}))
        << "chunk " << chunk;
  }
  std::string big(3 * TextInput::kBlockSize, 'q');
  Lines pieces = lines_of(big, 200, TextInput::kBlockSize);
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  EXPECT_EQ(joined, big + "\n");
}

TEST(TextInputTest, NulBytesAreReadLikeAnyOther) {
  EXPECT_EQ(lines_of(std::string("a\0b\n\0\nc\0", 8)),
            (Lines{std::string("a\0b\n", 4), std::string("\0\n", 2), std::string("c\0\n", 3)}));
}

TEST(TextInputTest, CtrlZInsideALineEndsTheTextWhateverReadsFollow) {
  // The Ctrl-Z comes in the middle of a line and of a read; the rest of that
  // read and every later one hold text that must not be taken.
  for (std::size_t chunk : {1, 4, 4096}) {
    MemorySource source("ab\x1A" "cd\nef\n" + std::string(100, 'g'), chunk);
    TextInput in(source);
    char line[200];
    ASSERT_EQ(in.read_line(line, sizeof line), 3U) << "chunk " << chunk;
    EXPECT_EQ(std::string(line, 3), "ab\n");
    EXPECT_EQ(in.read_line(line, sizeof line), 0U);
    EXPECT_EQ(in.read_line(line, sizeof line), 0U);
  }
}

// Passing over lines with peek and skip_line lands where reading them would:
// every rule of the reading (carriage returns anywhere, Ctrl-Z, pieces of a
// long line, lines across reads) holds for lines that are skipped.
TEST(TextInputTest, PeekAndSkipAgreeWithReadLine) {
  const std::string texts[] = {
      "one\ntwo\r\nthree\r\r\n\rfour\n\n",
      std::string(450, 'a') + "\n" + std::string(198, 'b') + "\r\n" + std::string(199, 'c') + "\ndd",
      "x\r\ny\x1Az\nnever\n",
      "\r\r\r",
      std::string(300, '\r') + "q\n",
      // With reads of 3 or 64 bytes the Ctrl-Z begins a read of its own,
      // and what the buffer held before must not be taken for text.
      "ab\n" + std::string(60, ';') + "\n\x1A" "q\nq\n",
  };
  std::array<bool, 256> all_but_q{};
  all_but_q.fill(true);
  all_but_q['q'] = false;
  for (const std::string& text : texts) {
    for (LongLines long_lines : {LongLines::InPieces, LongLines::Whole}) {
      const Lines all = lines_of(text, 200, 4096, long_lines);
      for (std::size_t chunk : {1, 3, 64, 4096}) {
        for (std::size_t skipped = 0; skipped <= all.size(); ++skipped) {
          MemorySource source(text, chunk);
          TextInput in;
          in.attach(source, long_lines);
          for (std::size_t i = 0; i < skipped; ++i) {
            ASSERT_EQ(in.peek(), static_cast<unsigned char>(all[i][0])) << "line " << i << ", chunk " << chunk;
            in.skip_line(200);
          }
          Lines rest;
          char line[200];
          while (std::size_t length = in.read_line(line, sizeof line)) rest.emplace_back(line, length);
          EXPECT_EQ(rest, Lines(all.begin() + static_cast<long>(skipped), all.end()))
              << skipped << " skipped, chunk " << chunk;
          EXPECT_EQ(in.peek(), -1);
          EXPECT_EQ(in.skip_lines(all_but_q, 200), -1);
        }
        // Skipping every line whose first byte is not 'q' stops at the first
        // line that begins with one, or at the end.
        MemorySource source(text, chunk);
        TextInput in;
        in.attach(source, long_lines);
        int stop = in.skip_lines(all_but_q, 200);
        auto at_q = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l[0] == 'q'; });
        EXPECT_EQ(stop, at_q == all.end() ? -1 : 'q');
        char line[200];
        std::size_t length = in.read_line(line, sizeof line);
        EXPECT_EQ(std::string(line, length), at_q == all.end() ? "" : *at_q);
      }
    }
  }
}

// read_line_view gives the lines read_line gives, each numbered and said
// to be cut or not as read_line says, whether it lies in the input's buffer
// or not: here a line of 7 characters and its newline, which fills a line
// of 8 whole but leaves its newline for the next piece, a line cut and the
// line after it, and a carriage return, which keeps a line out of the
// buffer.
TEST(TextInputTest, ReadLineViewReadsAsReadLineDoes) {
  struct Line {
    std::string text;
    bool cut;
    std::uint64_t number;
  };
  struct Case {
    LongLines long_lines;
    std::vector<Line> lines;
  };
  const std::string text = "abc\n1234567\n12345678\ny\nx\r\ntail";
  const Case cases[] = {
      {LongLines::InPieces,
       {{"abc\n", false, 1},
        {"1234567", false, 2},
        {"\n", false, 2},
        {"1234567", false, 3},
        {"8\n", false, 3},
        {"y\n", false, 4},
        {"x\n", false, 5},
        {"tail\n", false, 6}}},
      {LongLines::Whole,
       {{"abc\n", false, 1},
        {"1234567\n", false, 2},
        {"1234567\n", true, 3},
        {"y\n", false, 4},
        {"x\n", false, 5},
        {"tail\n", false, 6}}},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {1, 3, 4096}) {
      MemorySource source(text, chunk);
      TextInput in;
      in.attach(source, c.long_lines);
      char line[8];
      for (const Line& expected : c.lines) {
        std::string_view got = in.read_line_view(line, sizeof line);
        EXPECT_EQ(got, expected.text) << "chunk " << chunk;
        EXPECT_EQ(in.line_cut(), expected.cut) << expected.text << ", chunk " << chunk;
        EXPECT_EQ(in.line_number(), expected.number) << expected.text << ", chunk " << chunk;
      }
      EXPECT_EQ(in.read_line_view(line, sizeof line), "");
    }
  }
}

// A line that lies whole in the buffer is not copied, one that fills the
// line given included; the first, read before anything is buffered, and
// one with a carriage return in it are read into the line given.
TEST(TextInputTest, ReadLineViewCopiesOnlyWhatItMust) {
  MemorySource source("ab\ncd\n1234567\nx\r\nef\n");
  TextInput in;
  in.attach(source, LongLines::Whole);
  char line[8];
  auto in_line = [&line](std::string_view view) {
    return !std::less<const char*>()(view.data(), line) && std::less<const char*>()(view.data(), line + sizeof line);
  };
  for (bool copied : {true, false, false, true, false}) EXPECT_EQ(in_line(in.read_line_view(line, sizeof line)), copied);
}

// Skips with skip_lines, reads a line, and again, to the end of text, and
// checks at each step that it lands where passing over the lines one at a
// time with peek and skip_line does, with the same line number and cut.
void expect_skipping_agrees(const std::string& text, LongLines long_lines, std::size_t size, std::size_t chunk,
                            const std::array<bool, 256>& skip) {
  MemorySource run_source(text, chunk);
  TextInput run;
  run.attach(run_source, long_lines);
  MemorySource one_source(text, chunk);
  TextInput one;
  one.attach(one_source, long_lines);
  std::string where = "text of " + std::to_string(text.size()) + " bytes, size " + std::to_string(size) +
                      ", chunk " + std::to_string(chunk) + (long_lines == LongLines::Whole ? ", whole" : "");
  char line[200];
  for (int step = 0; step < 1000; ++step) {
    int stop = run.skip_lines(skip, size);
    int expected = one.peek();
    while (expected >= 0 && skip[static_cast<std::size_t>(expected)]) {
      one.skip_line(size);
      expected = one.peek();
    }
    ASSERT_EQ(stop, expected) << where << ", step " << step;
    ASSERT_EQ(run.line_number(), one.line_number()) << where << ", step " << step;
    ASSERT_EQ(run.line_cut(), one.line_cut()) << where << ", step " << step;
    std::size_t length = run.read_line(line, size);
    std::string read(line, length);
    ASSERT_EQ(read, std::string(line, one.read_line(line, size))) << where << ", step " << step;
    if (length == 0) break;
  }
}

// skip_lines passes over a run of lines in one go, from marks of the
// newlines in the block; it must land where passing over them one at a time
// with peek and skip_line does, with the same line number and cut, whatever
// the lengths (a newline at every place in a word of marks and at the end of
// one), carriage returns, Ctrl-Z, pieces, bytes and reads.
TEST(TextInputTest, SkippingARunOfLinesAgreesWithSkippingThemOneByOne) {
  std::string sweep;  // comment lines of 0 to 140 characters after the ';'
  for (std::size_t length = 0; length <= 140; ++length) sweep += ";" + std::string(length, 'c') + "\n";
  std::string crlf_sweep;
  for (std::size_t length = 0; length <= 70; ++length) crlf_sweep += ";" + std::string(length, '\x80') + "\r\n";
  // The same, each line followed by one that stops the skipping, so that
  // each is the last one passed over.
  std::string stopped_sweep;
  for (std::size_t length = 0; length <= 70; ++length) {
    stopped_sweep += ";" + std::string(length, 'c') + "\nq\n;" + std::string(length, '\x80') + "\r\nq\n";
  }
  // Lines of 14 bytes, across the end of the first block and on into the
  // next, with a line that stops the skipping in each.
  std::string across;
  while (across.size() < TextInput::kBlockSize + 500) across += "; comment 0123\n";
  across += "q\n";
  while (across.size() < 2 * TextInput::kBlockSize + 100) across += ";\xff\x01" + std::string(11, '\0') + "\n";
  const std::string texts[] = {
      sweep + "q last\n",
      stopped_sweep,
      crlf_sweep + "q\n" + sweep,
      across,
      // A carriage return inside a line, one alone, lines at the cut.
      ";a\rb\n;\r\r\n\r;c\n;" + std::string(14, 'd') + "\n;" + std::string(15, 'e') + "\r\n;" + std::string(16, 'f') +
          "\n;" + std::string(300, 'g') + "\n;" + std::string(14, 'h') + "\r\r\nq\n",
      ";one\n;two\x1A;three\nq\n",
      ";\n;\n;\n;no newline",
      "q\n;\nq",
  };
  std::array<bool, 256> comments{};
  comments[';'] = true;
  std::array<bool, 256> all_but_q{};
  all_but_q.fill(true);
  all_but_q['q'] = false;
  for (const std::string& text : texts) {
    for (LongLines long_lines : {LongLines::InPieces, LongLines::Whole}) {
      for (std::size_t size : {std::size_t{16}, std::size_t{200}}) {
        for (std::size_t chunk : {std::size_t{5}, std::size_t{64}, TextInput::kBlockSize}) {
          for (const std::array<bool, 256>* skip : {&comments, &all_but_q}) {
            ASSERT_NO_FATAL_FAILURE(expect_skipping_agrees(text, long_lines, size, chunk, *skip));
          }
        }
      }
    }
  }
}

TEST(TextInputTest, AReadErrorEndsTheTextAndDropsThePartLine) {
  MemorySource source("whole\npart of a line", 3);
  source.fail_at = 12;
  TextInput in(source);
  char line[200];
  ASSERT_EQ(in.read_line(line, sizeof line), 6U);
  EXPECT_EQ(std::string(line, 6), "whole\n");
  EXPECT_EQ(in.read_line(line, sizeof line), 0U);
  EXPECT_EQ(in.read_line(line, sizeof line), 0U);
}

}  // namespace
