#include "label/label_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "label/plain_rows.h"
#include "tests/support/label_rig.h"
#include "tests/support/texts.h"

namespace {

// Reads the first label of file, a byte a read, as stikrep does.
std::unique_ptr<LabelRig> read_first(const std::string& file, const LabelSettings& settings) {
  auto rig = make_rig(settings, file);
  rig->read();
  return rig;
}

using Rows = std::vector<std::string>;
constexpr LabelSettings kNarrow{4, 10, 1, 1};

TEST(LabelReaderTest, ReadsTheFirstLabelAndStopsAtTheNextStartLine) {
  std::string first = "; comment\n\nName\n  one\n\t two\n";
  auto rig = read_first(first + "Next\n  never read\n", kNarrow);
  EXPECT_EQ(rig->rows(), (Rows{"  Name\n", "  one\n", "  two\n", "\n"}));
  EXPECT_EQ(rig->source.offset(), first.size() + 5);
  EXPECT_EQ(rig->logged(), "");
}

TEST(LabelReaderTest, AFileWithoutAStartLineLeavesTheImageAsItWas) {
  for (const char* file : {"", "; only a comment\n\n\n", "  continuation alone\n\tand more\n"}) {
    auto rig = read_first(file, kNarrow);
    EXPECT_EQ(rig->rows(), (Rows{"", "", "", ""})) << file;
    EXPECT_FALSE(rig->image.label_empty());
  }
}

TEST(LabelReaderTest, ContinuationLinesBeforeTheFirstStartLineAreSkipped) {
  auto rig = read_first("  stray\nTop\n  next\n", kNarrow);
  EXPECT_EQ(rig->rows(), (Rows{"  Top\n", "  next\n", "\n", "\n"}));
}

TEST(LabelReaderTest, ClassifiesByTheFirstByteAsRead) {
  // 0x7F starts a label; 0x80 and up, control characters and NUL continue it;
  // only spaces and tabs are taken off the front.
  std::string file = std::string("\x7F\n") + "\x80" "hi\n" + "\v v\n" + std::string("\0x\n", 3);
  auto rig = read_first(file, kNarrow);
  EXPECT_EQ(rig->rows(), (Rows{"   \x7F\n", "  \x80hi\n", "  \v v\n", std::string("   \0x\n", 6)}));
}

TEST(LabelReaderTest, CarriageReturnsAndCtrlZAreHandledByTheStream) {
  auto rig = read_first("Top\r\n  a\r\n\x1A  b\n", kNarrow);
  EXPECT_EQ(rig->rows(), (Rows{"  Top\n", "   a\n", "\n", "\n"}));
}

TEST(LabelReaderTest, ALineOfBlanksIsARowAndTrailingBlanksStay) {
  auto rig = read_first("Top\n   \n  x  \n", kNarrow);
  EXPECT_EQ(rig->rows(), (Rows{"  Top\n", "    \n", "  x  \n", "\n"}));
}

TEST(LabelReaderTest, ExtraLinesAreDroppedAndReportedOnce) {
  std::string kept = "A\n b\n c\n";
  auto rig = read_first(kept + " d\n e\n f\n", LabelSettings{2, 5, 0, 1});
  EXPECT_EQ(rig->rows(), (Rows{" A\n", " b\n"}));
  EXPECT_EQ(rig->logged(), lines_exceeded_entry({" A\n", " b\n"}));
  // Nothing after the first extra line can change the label or the log, so
  // the reading stops there.
  EXPECT_EQ(rig->source.offset(), kept.size());
}

TEST(LabelReaderTest, NulBytesAreCharacters) {
  // Inside a line, leading a continuation line (where it is no blank to take
  // off), and leading the second piece of a long line.
  std::string file = std::string("A\0b\n", 4) + std::string("\0 c\n", 4) + std::string(" \t\0\n", 4) + " " +
                     std::string(198, 'x') + std::string("\0y\n", 3);
  auto rig = read_first(file, LabelSettings{5, 10, 0, 1});
  EXPECT_EQ(rig->rows(), (Rows{std::string("  A\0b\n", 6), std::string("  \0 c\n", 6),
                               std::string("   \0\n", 5), std::string(10, 'x') + "\n",
                               std::string("   \0y\n", 6)}));
  EXPECT_EQ(rig->logged(), truncation_entry(std::string(198, 'x')));
}

TEST(LabelReaderTest, EachStartLineBeginsTheNextLabel) {
  auto rig = make_rig(LabelSettings{2, 6, 0, 1}, "  stray\nOne\n a\n; note\n\nTwo\n b\n c\n  skipped\nThree\n", 3);
  ASSERT_TRUE(rig->read());
  EXPECT_EQ(rig->rows(), (Rows{"One\n", " a\n"}));
  ASSERT_TRUE(rig->read());
  EXPECT_EQ(rig->rows(), (Rows{"Two\n", " b\n"}));
  ASSERT_TRUE(rig->read());
  EXPECT_EQ(rig->rows(), (Rows{"Three\n", "\n"}));
  EXPECT_FALSE(rig->read());
  EXPECT_EQ(rig->rows(), (Rows{"Three\n", "\n"}));
  EXPECT_EQ(rig->logged(), lines_exceeded_entry({"Two\n", " b\n"}));
}

// Passing over a label reads as far as reading it would, and stores and
// logs nothing of it, however wide or tall.
TEST(LabelReaderTest, LabelsPassedOverLeaveNoTrace) {
  auto rig = make_rig(LabelSettings{1, 4, 0, 1}, "; note\nWide label\n tall\n tall\n\nSecond\nThird\n x\n", 2);
  ASSERT_TRUE(rig->reader.skip_label());
  ASSERT_TRUE(rig->reader.skip_label());
  ASSERT_TRUE(rig->read());
  EXPECT_EQ(rig->rows(), (Rows{"Thir\n"}));
  EXPECT_EQ(rig->logged(), truncation_entry("Third\n") + lines_exceeded_entry({"Thir\n"}));
  EXPECT_FALSE(rig->reader.skip_label());
  EXPECT_FALSE(rig->read());
}

TEST(LabelReaderTest, WithNoLinesEveryLineIsExtraAndTheImageStaysEmpty) {
  for (std::int16_t lines : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{INT16_MIN}}) {
    auto rig = read_first("A\n b\n", LabelSettings{lines, 5, 0, 1});
    EXPECT_TRUE(rig->image.label_empty());
    EXPECT_EQ(rig->logged(), lines_exceeded_entry({})) << lines;
  }
}

TEST(LabelReaderTest, AVeryTallLabelNeverCarriesTheRowRound) {
  std::string file = "Top\n";
  for (int i = 0; i < 70000; ++i) file += " x\n";
  file += " late\n";
  auto rig = read_first(file, LabelSettings{20, 4, 0, 1});
  Rows expected(20, "x\n");
  expected[0] = "Top\n";
  EXPECT_EQ(rig->rows(), expected);
  EXPECT_EQ(rig->logged(), lines_exceeded_entry(expected));
}

// Every label of file read as the list printers read it (lines whole) or as
// stikrep does (in pieces), with the file served in reads of read_size
// bytes: each label's rows, then the log.
// With quick, each label is looked for first as a plain one and, where it
// is, laid out the quick way; quick_labels counts those.
std::vector<Rows> read_all(const std::string& file, TextInput::LongLines long_lines, std::size_t read_size,
                           std::string& logged, bool quick = false, int* quick_labels = nullptr) {
  const LabelSettings settings{4, 12, 0, 1};
  auto rig = make_rig(settings, file, read_size);
  rig->input.attach(rig->source, long_lines);
  rig->reader.attach(rig->input, LabelReader::Text{nullptr, true}, rig->image);
  auto plain_rows = std::make_unique<PlainRows>();
  plain_rows->attach(held_geometry(settings), nullptr);
  auto plain = std::make_unique<LabelReader::PlainLabel>();
  std::vector<Rows> labels;
  for (int label = 1;; ++label) {
    std::span<const LaidRow> laid = quick ? take_plain_label(rig->reader, *plain, *plain_rows) : std::span<const LaidRow>();
    if (!laid.empty()) {
      Rows rows;
      for (const LaidRow& row : laid) {
        rows.push_back(std::string(row.indent, ' ') + std::string(row.text) + (row.ends_line ? "\n" : ""));
      }
      labels.push_back(rows);
      ++*quick_labels;
    } else if (rig->read()) {
      labels.push_back(rig->rows());
    } else {
      break;
    }
    // Passing a label over takes the same lines as reading it.
    if (label % 3 == 0 && !rig->reader.skip_label()) break;
  }
  logged = rig->logged();
  return labels;
}

// Lines taken whole from the input's buffer read as the same lines read a
// byte at a time, where every line crosses a read: comments and empty lines
// between labels, blanks and no-break spaces, carriage returns before the
// newline and inside a line, lines longer than a read keeps, a line of
// blanks alone, a verbatim row, NUL, Ctrl-Z, and a last line without its
// newline.
TEST(LabelReaderTest, LinesTakenFromTheBufferReadAsLinesReadByteByByte) {
  const std::string long_line(230, 'w');
  const std::string files[] = {
      "One\n  a\n\tb\nTwo\n  c\n; note\n\n  d\nThree\n",
      std::string("  stray\n; note\nA\r\n  b\r\n  c\rd\nB\n  \xC2\xA0") + "e\n\"  raw \n",
      "L\n  " + long_line + "\n  after\n" + long_line + "\nM\n   \n  x",
      std::string("N\0a\n \0b\n", 8) + "O\n  one\n  two\n  three\n  four\n  five\nP\n\x1A" + "Q\n",
      "; only comments\n;\n\n",
      "R\n  s\n;" + long_line + "\n  t\nU\n",
      // Lines about the longest a read keeps, with blanks before and without.
      "V\n  " + std::string(197, 'a') + "\n  " + std::string(198, 'b') + "\n  " + std::string(199, 'c') + "\n" +
          std::string(198, 'D') + "\n" + std::string(199, 'E') + "\n" + std::string(200, 'F') + "\n x\n",
      // Plain labels, most of them, about the label's four lines and twelve
      // columns, centred and verbatim.
      std::string("Plain\n  ten chars!\n\televen char\nFour\n  1\n  2\n  \"3\nFive\n  1\n  2\n  3\n  4\n") +
          "Wide\n  twelve chars\n\"As it stands, wider\n  x\nOne\nTwo\n\n  after an empty line\nLast\n",
  };
  // The labels looked for as plain ones and laid out the quick way where
  // they are come out the same as well, and so does what is logged of the
  // rest.
  int quick_labels = 0;
  for (const std::string& file : files) {
    for (TextInput::LongLines long_lines : {TextInput::LongLines::Whole, TextInput::LongLines::InPieces}) {
      std::string buffered_log;
      std::string bytewise_log;
      std::string quick_log;
      std::vector<Rows> buffered = read_all(file, long_lines, 1 << 16, buffered_log);
      std::vector<Rows> bytewise = read_all(file, long_lines, 1, bytewise_log);
      std::vector<Rows> quick = read_all(file, long_lines, 1 << 16, quick_log, true, &quick_labels);
      EXPECT_EQ(buffered, bytewise) << case_name_of(file);
      EXPECT_EQ(buffered_log, bytewise_log) << case_name_of(file);
      EXPECT_EQ(quick, bytewise) << case_name_of(file);
      EXPECT_EQ(quick_log, bytewise_log) << case_name_of(file);
    }
  }
  EXPECT_GE(quick_labels, 8);
}

TEST(LabelReaderTest, PiecesOfALongLineAreLinesOfTheirOwn) {
  std::string a199(199, 'a');
  struct Case {
    std::string file;
    Rows rows;
  };
  const Case cases[] = {
      // The second piece starts with a letter and so ends the label.
      {a199 + "bbb\n  after\n", {a199.substr(0, 10) + "\n", "\n", "\n", "\n"}},
      // A piece that is only the newline is an empty line.
      {"T\n " + std::string(198, 'c') + "\n  d\n", {"   T\n", std::string(10, 'c') + "\n", "   d\n", "\n"}},
      // A piece that begins with ";" is a comment; one with a blank continues.
      {"T\n " + std::string(198, 'c') + ";x\n " + std::string(198, 'e') + "  f\n",
       {"   T\n", std::string(10, 'c') + "\n", std::string(10, 'e') + "\n", "   f\n"}},
  };
  for (const Case& c : cases) {
    auto rig = read_first(c.file, kNarrow);
    EXPECT_EQ(rig->rows(), c.rows);
  }
}

}  // namespace
