// The built stikgrid: standard output and exit status, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/support/texts.h"

namespace {

// Runs the built grid program with given arguments and compares its output, exit status and error
// stream with expected values. A table of cases feeds one parameterised test, which covers option
// parsing and label layout. The separate tests below it cover what a table row cannot hold: odd
// argument vectors, closed or full outputs, broken pipes and very large output. Each test makes
// its own scratch directory for the program to run in, so none depends on another's files.
std::string stikgrid() { return program_path("STIKGRID", STIKGRID_BUILT); }

// The text embeds the name the program was started under: the full path in ordinary runs, but
// plain "stikgrid" where argument zero is empty.
std::string usage(const std::string& name) { return grid_usage(name); }

// n must be zero or more, since the cast would turn a negative count into an enormous size.
std::string times(int n, const std::string& text) { return repeat(static_cast<std::size_t>(n), text); }

// Eight groups of five characters make the default 40 columns; the line end is not counted in
// them.
const std::string kRow40 = times(8, "|----") + "\r\n";

struct Case {
  std::string name;
  std::vector<std::string> args;
  std::string out;
  int status;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name instead of
// dumping its fields.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StikgridTest : public ::testing::TestWithParam<Case> {};

TEST_P(StikgridTest, OutputAndStatus) {
  const Case& c = GetParam();
  Scratch scratch;
  RunResult result = run_program(stikgrid(), c.args, scratch.dir());
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.status, c.status);
  // Even the usage text is expected on standard output, so the error stream stays empty in failing
  // cases too.
  EXPECT_EQ(result.err, "");
}

// Numbers are kept in 16 signed bits: 65536 becomes 0, which is refused, while 40000 becomes
// -25536, which is accepted and gives rows with no characters. A negative value thus means "none",
// but a zero is an error that a later good value does not undo. Rows are cut at the exact column:
// 132 is 26 groups of five plus "|-".
INSTANTIATE_TEST_SUITE_P(
    Cases, StikgridTest,
    ::testing::Values(
        Case{"NoArguments", {}, times(5, times(8, kRow40) + "\r\n"), 0},
        Case{"ZeroBlanksIsAnError", {"-B0"}, usage(stikgrid()), 1},
        Case{"ZeroLines", {"-L0"}, usage(stikgrid()), 1},
        Case{"ZeroColumns", {"-C0"}, usage(stikgrid()), 1},
        Case{"ZeroCount", {"-N0"}, usage(stikgrid()), 1},
        Case{"LetterAlone", {"-L"}, usage(stikgrid()), 1},
        Case{"NoDigits", {"-Lx"}, usage(stikgrid()), 1},
        Case{"DashAlone", {"-"}, usage(stikgrid()), 1},
        Case{"OtherLetter", {"-X5"}, usage(stikgrid()), 1},
        Case{"UsageOnceForManyErrors", {"-X", "-L0", "-B0"}, usage(stikgrid()), 1},
        Case{"WideRows", {"-C132", "-L1", "-N1", "-B-1"}, times(26, "|----") + "|-\r\n", 0},
        Case{"TallLabels", {"-L66", "-C1", "-N1", "-b-1"}, times(66, "|\r\n"), 0},
        Case{"NarrowRows", {"-c4", "-l2", "-n1", "-b1"}, "|---\r\n|---\r\n\r\n", 0},
        Case{"SixColumns", {"-C6", "-L1", "-N1", "-B-1"}, "|----|\r\n", 0},
        Case{"NegativeColumnsLeaveEmptyLines", {"-C-1", "-L2", "-N1", "-B-1"}, "\r\n\r\n", 0},
        Case{"NegativeLinesLeaveTheBlankLines", {"-L-1", "-N2", "-B2"}, "\r\n\r\n\r\n\r\n", 0},
        Case{"NegativeCountPrintsNothing", {"-N-1"}, "", 0},
        Case{"NegativeBlanksPutNothingBetween", {"-B-1", "-L1", "-C3", "-N2"}, "|--\r\n|--\r\n", 0},
        Case{"ALaterValueReplaces", {"-L5", "-L7", "-C1", "-N1", "-B-1"}, times(7, "|\r\n"), 0},
        Case{"AnEarlierZeroStays", {"-L0", "-L8"}, usage(stikgrid()), 1},
        Case{"WrapsToZero", {"-C65536"}, usage(stikgrid()), 1},
        Case{"WrapsToNegative", {"-C40000", "-L1", "-N1", "-B-1"}, "\r\n", 0},
        Case{"OtherArgumentsAreIgnored", {"label.lbl", "-L1", "-C5", "-N1", "-B-1", "more"},
             "|----\r\n", 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

#ifndef _WIN32
// A full disk, a raw argument vector: POSIX systems give the tests these.
TEST(StikgridRunTest, AnEmptyArgumentVectorIsNoArguments) {
  Scratch scratch;
  // An emulator cannot start a program without an argument zero at all.
  if (!runs_emulated()) {
    // With raw_argv() the list is the whole argument vector, argument zero included, so an empty
    // list passes no arguments at all.
    RunResult result = run_program(stikgrid(), {}, scratch.dir(), raw_argv());
    EXPECT_EQ(result.out, times(5, times(8, kRow40) + "\r\n"));
    EXPECT_EQ(result.status, 0);
  }
  // The empty string takes the place of argument zero, leaving -B0 as the one real option.
  RunResult result = run_program(stikgrid(), {"", "-B0"}, scratch.dir(), raw_argv());
  EXPECT_EQ(result.out, usage("stikgrid"));
  EXPECT_EQ(result.status, 1);
}

TEST(StikgridRunTest, ArgumentZeroIsNeverAnOption) {
  Scratch scratch;
  // Were the leading -B0 parsed, the result would be the usage text and status 1. Skipped, it
  // leaves the default of one blank line after the label.
  RunResult result = run_program(stikgrid(), {"-B0", "-L1", "-C3", "-N1"}, scratch.dir(), raw_argv());
  EXPECT_EQ(result.out, "|--\r\n\r\n");
  EXPECT_EQ(result.status, 0);
}

TEST(StikgridRunTest, AClosedStandardOutputIsALostOne) {
  Scratch scratch;
  RunOptions closed = with_output(Output::Closed);
  // POSIX hands out the lowest free descriptor first, so with input closed as well, both 0 and 1
  // are open to reuse by whatever the program opens.
  closed.stdin_closed = true;
  RunResult result = run_program(stikgrid(), {}, scratch.dir(), closed);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, "");
}

TEST(StikgridRunTest, LostStandardOutputEndsWith255) {
  Scratch scratch;
  EXPECT_EQ(run_program(stikgrid(), {}, scratch.dir(), stdout_to("/dev/full")).status, 255);
  // A lost output outranks a bad option: -B0 alone would end with 1.
  EXPECT_EQ(run_program(stikgrid(), {"-B0"}, scratch.dir(), stdout_to("/dev/full")).status, 255);
}
#endif

// A pipe whose reader has gone is a lost output: the program ends with 255
// at once, small output or large.
TEST(StikgridRunTest, AClosedPipeIsALostOutput) {
  Scratch scratch;
  // The first run writes 338 bytes, the second over three million, so both a short output and one
  // far beyond a usual pipe's capacity are tried.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-N1"}, std::vector<std::string>{"-C32767", "-L100", "-N1"}}) {
    RunResult result = run_program(stikgrid(), args, scratch.dir(), with_output(Output::BrokenPipe));
    EXPECT_EQ(result.status, 255) << args.back();
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(run_program(stikgrid(), {"-B0"}, scratch.dir(), with_output(Output::BrokenPipe)).status, 255);
}

// Into a pipe read as the program writes, as a print spooler reads it.
TEST(StikgridRunTest, HugeLabelsAreWhole) {
  Scratch scratch;
  RunResult result =
      run_program(stikgrid(), {"-C32767", "-L300", "-N2", "-B32767"}, scratch.dir(), with_output(Output::Pipe));
  // 6553 groups of five give 32765 characters, and "|-" completes the 32767 columns, the largest
  // signed 16-bit value.
  std::string row = times(6553, "|----") + "|-\r\n";
  std::string label = times(300, row) + times(32767, "\r\n");
  // The size is checked first, and the contents through a plain comparison, so a mismatch does not
  // print nearly 20 million bytes twice.
  ASSERT_EQ(result.out.size(), 2 * label.size());
  EXPECT_TRUE(result.out == label + label);
  EXPECT_EQ(result.status, 0);
}

}  // namespace
