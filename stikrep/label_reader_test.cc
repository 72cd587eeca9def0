#include "stikrep/label_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/test_support.h"

namespace {

// Reads file with the given settings into an image whose run log is kept in
// memory; the file is served a byte a read so that how far it was read shows.
struct ReaderRig {
  ReaderRig(std::string file, LabelSettings s) : settings(s), source(std::move(file), 1) {
    read_label(input, settings, image, log);
    log_out.flush();
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> all;
    all.reserve(static_cast<std::size_t>(image.used_rows()));
    for (int r = 0; r < image.used_rows(); ++r) all.emplace_back(image.row_text(r));
    return all;
  }
  LabelSettings settings;
  MemorySource source;
  TextInput input{source};
  MemorySink out_sink;
  MemorySink log_sink;
  TextOutput out{out_sink};
  TextOutput log_out{log_sink};
  RunLog log{log_out};
  LabelImage image{settings, log, out};
};

using Rows = std::vector<std::string>;
constexpr LabelSettings kNarrow{4, 10, 1, 1};

TEST(LabelReaderTest, ReadsTheFirstLabelAndStopsAtTheNextStartLine) {
  std::string first = "; comment\n\nName\n  one\n\t two\n";
  auto rig = std::make_unique<ReaderRig>(first + "Next\n  never read\n", kNarrow);
  EXPECT_EQ(rig->rows(), (Rows{"  Name\n", "  one\n", "  two\n", "\n"}));
  EXPECT_EQ(rig->source.offset(), first.size() + 5);
  EXPECT_EQ(rig->log_sink.bytes, "");
}

TEST(LabelReaderTest, AFileWithoutAStartLineLeavesTheImageAsItWas) {
  for (const char* file : {"", "; only a comment\n\n\n", "  continuation alone\n\tand more\n"}) {
    auto rig = std::make_unique<ReaderRig>(file, kNarrow);
    EXPECT_EQ(rig->rows(), (Rows{"", "", "", ""})) << file;
    EXPECT_FALSE(rig->image.label_empty());
  }
}

TEST(LabelReaderTest, ContinuationLinesBeforeTheFirstStartLineAreSkipped) {
  auto rig = std::make_unique<ReaderRig>("  stray\nTop\n  next\n", kNarrow);
  EXPECT_EQ(rig->rows(), (Rows{"  Top\n", "  next\n", "\n", "\n"}));
}

TEST(LabelReaderTest, ClassifiesByTheFirstByteAsRead) {
  // 0x7F starts a label; 0x80 and up, control characters and NUL continue it;
  // only spaces and tabs are taken off the front.
  std::string file = std::string("\x7F\n") + "\x80" "hi\n" + "\v v\n" + std::string("\0x\n", 3);
  auto rig = std::make_unique<ReaderRig>(file, kNarrow);
  EXPECT_EQ(rig->rows(), (Rows{"   \x7F\n", "  \x80hi\n", "  \v v\n", "    "}));
}

TEST(LabelReaderTest, CarriageReturnsAndCtrlZAreHandledByTheStream) {
  auto rig = std::make_unique<ReaderRig>("Top\r\n  a\r\n\x1A  b\n", kNarrow);
  EXPECT_EQ(rig->rows(), (Rows{"  Top\n", "   a\n", "\n", "\n"}));
}

TEST(LabelReaderTest, ALineOfBlanksIsARowAndTrailingBlanksStay) {
  auto rig = std::make_unique<ReaderRig>("Top\n   \n  x  \n", kNarrow);
  EXPECT_EQ(rig->rows(), (Rows{"  Top\n", "    \n", "  x  \n", "\n"}));
}

TEST(LabelReaderTest, ExtraLinesAreDroppedAndReportedOnce) {
  auto rig = std::make_unique<ReaderRig>("A\n b\n c\n d\n e\n f\n", LabelSettings{2, 5, 0, 1});
  EXPECT_EQ(rig->rows(), (Rows{" A\n", " b\n"}));
  EXPECT_EQ(rig->log_sink.bytes, crlf(" Number of Lines Exceeded\n    A\n    b\n"));
}

TEST(LabelReaderTest, WithNoLinesEveryLineIsExtraAndTheImageStaysEmpty) {
  for (std::int16_t lines : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{INT16_MIN}}) {
    auto rig = std::make_unique<ReaderRig>("A\n b\n", LabelSettings{lines, 5, 0, 1});
    EXPECT_TRUE(rig->image.label_empty());
    EXPECT_EQ(rig->log_sink.bytes, " Number of Lines Exceeded\r\n") << lines;
  }
}

TEST(LabelReaderTest, AVeryTallLabelNeverCarriesTheRowRound) {
  std::string file = "Top\n";
  for (int i = 0; i < 70000; ++i) file += " x\n";
  file += " late\n";
  auto rig = std::make_unique<ReaderRig>(file, LabelSettings{20, 4, 0, 1});
  Rows expected(20, "x\n");
  expected[0] = "Top\n";
  EXPECT_EQ(rig->rows(), expected);
  std::string entry = " Number of Lines Exceeded\n";
  for (const std::string& row : expected) entry += "   " + row;
  EXPECT_EQ(rig->log_sink.bytes, crlf(entry));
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
    auto rig = std::make_unique<ReaderRig>(c.file, kNarrow);
    EXPECT_EQ(rig->rows(), c.rows);
  }
}

}  // namespace
