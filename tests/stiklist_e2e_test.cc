// The built stiklist, checked against what defines it: for a file whose
// labels are A, B and C, its output is stikrep's output for a file of A
// alone, then of B alone, then of C, with the same options, and its log is
// stikrep's entries for each label in turn between one parameter entry and
// one count entry with the total.
#include <gtest/gtest.h>

#include <map>
#include <optional>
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

struct Case {
  std::string name;
  std::vector<std::string> args;  // the options; the list file comes last
  std::vector<std::string> labels;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StiklistTest : public ::testing::TestWithParam<Case> {};

TEST_P(StiklistTest, PrintsEachLabelAsStikrepPrintsItAlone) {
  const Case& c = GetParam();
  Expected expected = from_stikrep(c.args, c.labels);
  Scratch scratch;
  std::string list;
  for (const std::string& label : c.labels) list += label;
  scratch.write("list.lbl", list);
  std::vector<std::string> args = c.args;
  args.push_back("list.lbl");
  RunResult result = run_program(stiklist(), args, scratch.dir());
  EXPECT_TRUE(result.out == expected.out) << result.out.size() << " bytes printed, " << expected.out.size()
                                          << " expected";
  EXPECT_EQ(scratch.read("stiklist.log"), expected.log);
  EXPECT_EQ(scratch.read("stikrep.log"), std::nullopt);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
}

std::vector<std::string> many_addresses(int count) {
  const std::string streets[] = {"  Harbour View\n", "  12 Quay Street\n\tFlat 3\n", "\n; between\n", ""};
  std::vector<std::string> labels;
  labels.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    labels.push_back("Resident " + std::to_string(i % 4) + "\n" + streets[i % 4]);
  }
  return labels;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, StiklistTest,
    ::testing::Values(
        Case{"ThreeAddresses",
             {"-L4", "-C30", "-B1"},
             {"; the list\nAda Fairweather\n  3 Harbour View\n  Portsmouth\n",
              "Ben Okafor\n  12 Quay Street\n", "Cy Lund\n  1 High Road\n  Leeds\n  LS1 1AA\n"}},
        Case{"CopiesOfEach", {"-N3", "-L2", "-C10", "-B0"}, {"One\n  a\n", "Two\n  b\n"}},
        Case{"CutAndVerbatimLines",
             {"-L3", "-C8"},
             {"Abcdefghijkl\n  \"  raw line kept  \n  ok\n", "Second\n  0123456789abc\n",
              "\"" + std::string(90, 'v') + "\n"}},
        Case{"LabelsTallerThanTheLines",
             {"-L2", "-C10"},
             {"Tall\n  one\n  two\n  three\n", "Short\n", "Also tall\n a\n b\n c\n d\n"}},
        Case{"NoLinesAtAll", {"-L0", "-N2"}, {"A\n b\n", "B\n"}},
        Case{"CommentsAndEmptyLinesBetween",
             {"-L3"},
             {"\n\n; first\n\nFirst\n\n  row\n; inside\n\n", "; second\nSecond\n\n\n"}},
        Case{"ContinuationLinesBeforeTheFirstLabel", {"-L2"}, {"  stray\n\tmore\nFirst\n  row\n", "Next\n"}},
        // The first label's last line runs to 199 characters and the piece
        // after it begins with a letter: that piece starts the next label.
        Case{"ALongLineWhosePieceStartsALabel",
             {"-L3", "-C20"},
             {"A\n " + std::string(198, 'x'), "Bstart\n  b\n", "C\n"}},
        Case{"CrLfLines", {"-L3", "-C12"}, {"Ada\r\n  Quay\r\n", "Ben\r\n  Road\r\n\r\n"}},
        Case{"NulBytesAndHighBytes", {"-L3", "-C12"}, {"N\0l\n \0x\n"s, "\x7F" "del\n \x80\xFF\n"}},
        Case{"NegativeValues", {"-L-1", "-B-1", "-N-1"}, {"A\n b\n", "B\n"}},
        Case{"ALastLineWithoutNewline", {"-L2", "-C8", "-B0"}, {"A\n", "B\n  end"}},
        Case{"FortyThousandAddresses", {"-L3", "-C24", "-B1"}, many_addresses(40000)}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

class StiklistRunTest : public ::testing::Test {
 protected:
  RunResult run(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return run_program(stiklist(), args, scratch.dir(), options);
  }
  Scratch scratch;
};

std::string usage(const std::string& name) { return printer_usage(name, 1); }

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
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(2, 40, 1) + printed_entry(20000));
}

}  // namespace
