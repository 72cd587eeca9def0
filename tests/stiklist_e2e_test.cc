// The built stiklist, checked against what defines it: for a file whose
// labels are A, B and C, its output is stikrep's output for a file of A
// alone, then of B alone, then of C, with the same options, and its log is
// stikrep's entries for each label in turn between one parameter entry and
// one count entry with the total.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/support/texts.h"

namespace {

using namespace std::string_literals;

std::string stiklist() { return program_path("STIKLIST", STIKLIST_BUILT); }
std::string stikrep() { return program_path("STIKREP", STIKREP_BUILT); }

// What stiklist must write for a list of labels, worked out from stikrep
// run on each label alone.  Labels that recur are run once.
struct Expected {
  std::string out;
  std::string log;
};

Expected from_stikrep(const std::vector<std::string>& args, const std::vector<std::string>& labels) {
  struct Alone {
    std::string out;
    std::string entries;  // the log between its parameter and count entries
    long long printed;
  };
  std::map<std::string, Alone> done;
  Expected expected;
  long long total = 0;
  std::string head;
  for (const std::string& label : labels) {
    auto found = done.find(label);
    if (found == done.end()) {
      Scratch scratch;
      scratch.write("one.lbl", label);
      // stiklist prints one copy of each label unless told otherwise.
      std::vector<std::string> with_file{"-N1"};
      with_file.insert(with_file.end(), args.begin(), args.end());
      with_file.push_back("one.lbl");
      RunResult result = run_program(stikrep(), with_file, scratch.dir());
      EXPECT_EQ(result.status, 0);
      std::string log = scratch.read("stikrep.log").value_or("");
      std::size_t head_end = log.find("\r\n") + 2;
      head = log.substr(0, head_end);
      // The count entry is the log's last line: " N Labels Printed".
      std::size_t tail = log.rfind(' ', log.size() - std::string(" Labels Printed\r\n").size() - 1);
      Alone alone{result.out, log.substr(head_end, tail - head_end),
                  std::stoll(log.substr(tail + 1))};
      found = done.emplace(label, alone).first;
    }
    expected.out += found->second.out;
    expected.log += found->second.entries;
    total += found->second.printed;
  }
  expected.log = head + expected.log + printed_entry(total);
  return expected;
}

// The defining rule, stated as it stands, on lists of every kind the cases
// below take one at a time.
TEST(StiklistRuleTest, EachLabelIsPrintedAndLoggedAsStikrepDoesItAlone) {
  struct List {
    std::vector<std::string> args;
    std::vector<std::string> labels;
  };
  std::vector<std::string> many;
  many.reserve(40000);
  const std::string streets[] = {"  Harbour View\n", "  12 Quay Street\n\tFlat 3\n", "\n; between\n", ""};
  for (int i = 0; i < 40000; ++i) many.push_back("Resident " + std::to_string(i % 4) + "\n" + streets[i % 4]);
  const List lists[] = {
      {{"-L4", "-C30", "-B1"},
       {"; the list\nAda Fairweather\n  3 Harbour View\n  Portsmouth\n", "Ben Okafor\n  12 Quay Street\n"}},
      {{"-N3", "-L2", "-C8", "-B0"},
       {"Abcdefghijkl\n  \"  raw  \n", "Tall\n  one\n  two\n", "\"" + std::string(90, 'v') + "\n", "End\n  x"}},
      {{"-L0", "-N2"}, {"A\n b\n", "B\n"}},
      {{"-L3", "-C24", "-B1"}, many},
  };
  for (const List& list : lists) {
    Expected expected = from_stikrep(list.args, list.labels);
    Scratch scratch;
    std::string file;
    for (const std::string& label : list.labels) file += label;
    scratch.write("list.lbl", file);
    std::vector<std::string> args = list.args;
    args.push_back("list.lbl");
    RunResult result = run_program(stiklist(), args, scratch.dir());
    EXPECT_TRUE(result.out == expected.out) << result.out.size() << " bytes printed, " << expected.out.size()
                                            << " expected";
    EXPECT_EQ(scratch.read("stiklist.log"), expected.log);
    EXPECT_EQ(result.status, 0);
  }
}

// Lists with their output and log, byte for byte.  A row of k characters is
// centred with (columns - k - 2) / 2 spaces before it.
struct Case {
  std::string name;
  std::vector<std::string> args;  // the options; the list file comes last
  std::string list;
  std::string out;
  std::string log;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StiklistTest : public ::testing::TestWithParam<Case> {};

TEST_P(StiklistTest, OutputLogAndStatus) {
  const Case& c = GetParam();
  Scratch scratch;
  scratch.write("list.lbl", c.list);
  std::vector<std::string> args = c.args;
  args.push_back("list.lbl");
  RunResult result = run_program(stiklist(), args, scratch.dir());
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(scratch.read("stiklist.log"), c.log);
  EXPECT_EQ(scratch.read("stikrep.log"), std::nullopt);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
}

std::string sp(std::size_t n) { return std::string(n, ' '); }

INSTANTIATE_TEST_SUITE_P(
    Lists, StiklistTest,
    ::testing::Values(
        Case{"ThreeAddresses",
             {"-L4", "-C30", "-B1"},
             "; the list\nAda Fairweather\n  3 Harbour View\n  Portsmouth\n"
             "Ben Okafor\n  12 Quay Street\n"
             "Cy Lund\n  1 High Road\n  Leeds\n  LS1 1AA\n",
             crlf(sp(6) + "Ada Fairweather\n" + sp(7) + "3 Harbour View\n" + sp(9) + "Portsmouth\n\n\n" +
                  sp(9) + "Ben Okafor\n" + sp(7) + "12 Quay Street\n\n\n\n" +
                  sp(10) + "Cy Lund\n" + sp(8) + "1 High Road\n" + sp(11) + "Leeds\n" + sp(10) + "LS1 1AA\n\n"),
             parameters_entry(4, 30, 1) + printed_entry(3)},
        Case{"CopiesOfEach",
             {"-N3", "-L2", "-C10", "-B0"},
             "One\n  a\nTwo\n  b\n",
             crlf(repeat(3, "  One\n   a\n") + repeat(3, "  Two\n   b\n")),
             parameters_entry(2, 10, 0) + printed_entry(6)},
        Case{"CutAndVerbatimLines",
             {"-L3", "-C8"},
             "Abcdefghijkl\n  \"  raw line kept  \n  ok\nSecond\n  0123456789abc\n\"" + std::string(90, 'v') + "\n",
             crlf("Abcdefgh\n  raw line kept  \n  ok\n\nSecond\n01234567\n\n\n" + std::string(80, 'v') +
                  "\n\n\n\n"),
             parameters_entry(3, 8, 1) + truncation_entry("Abcdefghijkl\n") + truncation_entry("0123456789abc\n") +
                 truncation_entry("\"" + std::string(90, 'v') + "\n") + printed_entry(3)},
        Case{"LabelsTallerThanTheLines",
             {"-L2", "-C10"},
             "Tall\n  one\n  two\n  three\nShort\nAlso tall\n a\n b\n c\n d\n",
             crlf("  Tall\n  one\n\n Short\n\n\nAlso tall\n   a\n\n"),
             parameters_entry(2, 10, 1) + lines_exceeded_entry({"  Tall\n", "  one\n"}) +
                 lines_exceeded_entry({"Also tall\n", "   a\n"}) + printed_entry(3)},
        Case{"NoLinesAtAll",
             {"-L0", "-N2"},
             "A\n b\nB\n",
             "",
             parameters_entry(0, 40, 1) + repeat(2, lines_exceeded_entry({}) + kEmptyLabelEntry + kEmptyLabelEntry) +
                 printed_entry(0)},
        Case{"CommentsAndEmptyLinesBetween",
             {"-L3"},
             "\n\n; first\n\nFirst\n\n  row\n; inside\n\n; second\nSecond\n\n\n",
             crlf(sp(16) + "First\n" + sp(17) + "row\n\n\n" + sp(16) + "Second\n\n\n\n"),
             parameters_entry(3, 40, 1) + printed_entry(2)},
        Case{"ContinuationLinesBeforeTheFirstLabel",
             {"-L2"},
             "  stray\n\tmore\nFirst\n  row\nNext\n",
             crlf(sp(16) + "First\n" + sp(17) + "row\n\n" + sp(17) + "Next\n\n\n"),
             parameters_entry(2, 40, 1) + printed_entry(2)},
        // The first label's last line runs to 199 characters and the piece
        // after it begins with a letter: that piece starts the next label.
        Case{"ALongLineWhosePieceStartsALabel",
             {"-L3", "-C20"},
             "A\n " + std::string(198, 'x') + "Bstart\n  b\nC\n",
             crlf(sp(8) + "A\n" + std::string(20, 'x') + "\n\n\n" + sp(6) + "Bstart\n" + sp(8) + "b\n\n\n" + sp(8) +
                  "C\n\n\n\n"),
             parameters_entry(3, 20, 1) + kTruncationHeading + std::string(198, 'x') + printed_entry(3)},
        Case{"CrLfLines",
             {"-L3", "-C12"},
             "Ada\r\n  Quay\r\nBen\r\n  Road\r\n\r\n",
             crlf("   Ada\n   Quay\n\n\n   Ben\n   Road\n\n\n"),
             parameters_entry(3, 12, 1) + printed_entry(2)},
        Case{"NulBytesAndHighBytes",
             {"-L3", "-C12"},
             "N\0l\n \0x\n\x7F" "del\n \x80\xFF\n"s,
             crlf("   N\0l\n    \0x\n\n\n   \x7F" "del\n    \x80\xFF\n\n\n"s),
             parameters_entry(3, 12, 1) + printed_entry(2)},
        Case{"NegativeValues",
             {"-L-1", "-B-1", "-N-1"},
             "A\n b\nB\n",
             "",
             parameters_entry(-1, 40, -1) + lines_exceeded_entry({}) + lines_exceeded_entry({}) + printed_entry(0)},
        Case{"ALastLineWithoutNewline",
             {"-L2", "-C8", "-B0"},
             "A\nB\n  end",
             "  A\r\n\r\n  B\r\n  end",
             parameters_entry(2, 8, 0) + printed_entry(2)}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

class StiklistRunTest : public ::testing::Test {
 protected:
  RunResult run(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return run_program(stiklist(), args, scratch.dir(), options);
  }
  Scratch scratch;
};

std::string usage(const std::string& name) { return printer_usage(name, 1); }

// A count entry of seven digits: 32767 copies of each of 31 labels.
TEST_F(StiklistRunTest, ACountOfSevenDigits) {
  std::string list;
  std::string out;
  for (int i = 0; i < 31; ++i) {
    std::string letter(1, static_cast<char>('A' + i));
    list += letter + "\n";
    out += repeat(32767, letter + "\r\n");
  }
  scratch.write("list.lbl", list);
  RunResult result = run({"-N32767", "-L1", "-C3", "-B0", "list.lbl"});
  EXPECT_TRUE(result.out == out) << result.out.size() << " bytes";
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(1, 3, 0) + printed_entry(1015777));
  EXPECT_EQ(result.status, 0);
}

TEST_F(StiklistRunTest, OptionsAfterTheFileNameApply) {
  scratch.write("list.lbl", "A\nB\n");
  RunResult result = run({"list.lbl", "-L1", "-C5", "-B0"});
  EXPECT_EQ(result.out, " A\r\n B\r\n");
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(1, 5, 0) + printed_entry(2));
}

#ifndef _WIN32
TEST_F(StiklistRunTest, AnEmptyArgumentZeroShowsTheUsageAsStiklist) {
  RunResult result = run({""}, raw_argv());
  EXPECT_EQ(result.out, usage("stiklist"));
  EXPECT_EQ(result.status, 0);
}
#endif

TEST_F(StiklistRunTest, AFileWithoutALabelPrintsNothing) {
  scratch.write("none.lbl", "; only comments\n\n  and a stray line\n");
  RunResult result = run({"none.lbl"});
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(8, 40, 1) + printed_entry(0));
  EXPECT_EQ(result.status, 0);
}

TEST_F(StiklistRunTest, CommandLineAndFailuresAsStikrep) {
  scratch.write("a.lbl", "A\n");
  struct Failure {
    std::vector<std::string> args;
    std::string out;
    int status;
  };
  const Failure failures[] = {
      {{}, usage(stiklist()), 0},
      {{"-L5"}, usage(stiklist()), 1},
      {{"-C81", "a.lbl"}, usage(stiklist()) + " Max Columns Exceeded\r\n", 1},
      {{"-N0", "a.lbl"}, usage(stiklist()) + " Label Count is Zero\r\n", 1},
      {{"missing.lbl"}, " Cannot open missing.lbl\r\n", 1},
      {{"stiklist.log"}, " Cannot create log file stiklist.log\r\n", 1},
  };
  scratch.write("stiklist.log", "an older log\n");
  for (const Failure& f : failures) {
    RunResult result = run(f.args);
    EXPECT_EQ(result.out, f.out);
    EXPECT_EQ(result.status, f.status);
    EXPECT_EQ(scratch.read("stiklist.log"), "an older log\n");
  }
}

TEST_F(StiklistRunTest, AClosedPipeIsALostOutputAndTheLogIsWhole) {
  std::string list;
  for (int i = 0; i < 20000; ++i) list += "Label " + std::to_string(i) + "\n  second row\n";
  scratch.write("list.lbl", list);
  RunResult result = run({"-L2", "list.lbl"}, with_output(Output::BrokenPipe));
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(scratch.read("stiklist.log"),
            parameters_entry(2, 40, 1) + kOutputLostEntry + resume_entry(1) + printed_entry(0));
}

}  // namespace
