// The built programs on what every label printer shares: the command line,
// the run log and where the output may go.  Each case is a run with its
// standard output, standard error, run log and exit status, byte for byte.
// A row of k characters on a label of C columns gets (C - k - 2) / 2
// spaces before it, none below 0.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/case_table.h"
#include "tests/run_program.h"
#include "tests/support/texts.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

TEST_P(RunCaseTest, OutputErrorLogAndStatus) { check_run(GetParam()); }

const Files kA{{"a.lbl", "A\n"}};

// Options are read as a letter of either case and a number kept in 16 bits,
// and every value is checked before anything is written.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, RunCaseTest,
    ::testing::Values(
        // Labels 2 and 3 of the file, side by side with one column between
        // them, in code page 850 (e-diaeresis is 0x89 there).
        RunCase{.name = "TheListOptionsInLowerCase",
                .program = Program::Stiklist,
                .args = {"-a2", "-g1", "-f2", "-e850", "-l1", "-c7", "-b0", "-n1", "list.lbl"},
                .files = {{"list.lbl", "Ada\nZo\xC3\xAB\nThree\n"}},
                .out = " Zo\x89    Three\r\n",
                .err = "",
                .log = parameters_entry(1, 7, 0) + " First label 2\r\n" + printed_entry(2)},
        // 65537 is 1 in 16 bits: one line, and the label's second row is
        // more than it holds.
        RunCase{.name = "LinesKeptIn16Bits",
                .program = Program::Stikrep,
                .args = {"-L65537", "-C6", "-B0", "-N1", "a.lbl"},
                .files = {{"a.lbl", "A\n b\n"}},
                .out = " A\r\n",
                .err = "",
                .log = parameters_entry(1, 6, 0) + " Number of Lines Exceeded\r\n    A\r\n" + printed_entry(1)},
        // 65557 is 21 in 16 bits, over the limit of 20.
        RunCase{.name = "LinesOverTheLimitIn16Bits",
                .program = Program::Stikrep,
                .args = {"-L65557", "a.lbl"},
                .files = kA,
                .out = stikrep_usage() + " Max Lines Exceeded\r\n",
                .err = "",
                .log = std::nullopt,
                .status = 1},
        // 65973 is 437 in 16 bits: code page 437, which has the cent sign
        // (0x9B) and lacks o-slash.
        RunCase{.name = "CodePageKeptIn16Bits",
                .program = Program::Stiklist,
                .args = {"-E65973", "-L1", "-C12", "-B0", "list.lbl"},
                .files = {{"list.lbl", "\xC2\xA2 and \xC3\xB8\n"}},
                .out = " \x9B and o\r\n",
                .err = "",
                .log = parameters_entry(1, 12, 0) + label_heading(1) +
                       not_in_code_page_entry(437, "\xC2\xA2 and U+00F8", "\xC2\xA2 and o") + printed_entry(1)},
        // stikgrid takes no file: the stray argument is passed over, and the
        // usage text is all that is written.
        RunCase{.name = "AStrayArgumentAfterARefusedValue",
                .program = Program::Stikgrid,
                .args = {"-L0", "stray"},
                .files = {},
                .out = stikgrid_usage(),
                .err = "",
                .log = std::nullopt,
                .status = 1},
        // Labels of no width, three with gaps of 200, take 400 columns.
        RunCase{.name = "GapsAloneWiderThanTheLine",
                .program = Program::Stiklist,
                .args = {"-C0", "-A3", "-G200", "a.lbl"},
                .files = kA,
                .out = "",
                .err = stiklist_usage() + " Labels Across Exceed 255 Columns\r\n",
                .log = std::nullopt,
                .status = 1},
        // 8 labels of 40 columns and 7 gaps of 2: 334 columns.
        RunCase{.name = "StikmergeLabelsAcrossWiderThanTheLine",
                .program = Program::Stikmerge,
                .args = {"-A8", "-C40", "t.lbl", "d.csv"},
                .files = {{"t.lbl", "{Name}\n"}, {"d.csv", "Name\nAda\n"}},
                .out = "",
                .err = stikmerge_usage() + " Labels Across Exceed 255 Columns\r\n",
                .log = std::nullopt,
                .status = 1}),
    case_name);

#ifndef _WIN32
// A message that cannot be written is a lost output.
INSTANTIATE_TEST_SUITE_P(
    LostMessages, RunCaseTest,
    ::testing::Values(RunCase{.name = "CannotOpenIntoAFullDisk",
                              .program = Program::Stiklist,
                              .args = {"missing.lbl"},
                              .files = {},
                              .out = "",
                              .err = "",
                              .log = parameters_entry(8, 40, 1) + " Cannot open missing.lbl: No such file or directory\r\n" + printed_entry(0),
                              .status = 255,
                              .stderr_path = "/dev/full"},
                      RunCase{.name = "UsageIntoAFullDisk",
                              .program = Program::Stiklist,
                              .args = {"-L21", "a.lbl"},
                              .files = kA,
                              .out = "",
                              .err = "",
                              .log = std::nullopt,
                              .status = 255,
                              .stderr_path = "/dev/full"}),
    case_name);
#endif

// Read as it stands, a list that begins with a byte order mark plainly is
// UTF-8, and its log says so; stikrep's log never does.  The line that the
// mark begins is a continuation line, before any label.
INSTANTIATE_TEST_SUITE_P(
    TheLog, RunCaseTest,
    ::testing::Values(RunCase{.name = "AByteOrderMarkIsHintedAt",
                              .program = Program::Stiklist,
                              .args = {"-L1", "-C7", "-B0", "list.lbl"},
                              .files = {{"list.lbl", "\xEF\xBB\xBF; the list\nAda\n"}},
                              .out = " Ada\r\n",
                              .err = "",
                              .log = parameters_entry(1, 7, 0) + kLooksLikeUtf8Entry + printed_entry(1)},
                      RunCase{.name = "StikrepNeverHints",
                              .program = Program::Stikrep,
                              .args = {"-N1", "-L1", "-C7", "-B0", "a.lbl"},
                              .files = {{"a.lbl", "\xEF\xBB\xBF" "Ada\n\xC3\x89mile\nBen\n"}},
                              .out = " Ben\r\n",
                              .err = "",
                              .log = parameters_entry(1, 7, 0) + printed_entry(1)}),
    case_name);

#ifndef _WIN32
// A log that leads to the null device is written there: the run goes ahead,
// with standard output a file or the null device too.
INSTANTIATE_TEST_SUITE_P(
    ALogThatIsTheNullDevice, RunCaseTest,
    ::testing::Values(RunCase{.name = "Stiklist",
                              .program = Program::Stiklist,
                              .args = {"-L1", "-C7", "-B0", "a.lbl"},
                              .files = kA,
                              .out = "  A\r\n",
                              .err = "",
                              .log = "",
                              .links = {{"stiklist.log", "/dev/null"}}},
                      RunCase{.name = "StiklistIntoTheNullDevice",
                              .program = Program::Stiklist,
                              .args = {"-L1", "-C7", "-B0", "a.lbl"},
                              .files = kA,
                              .out = "",
                              .err = "",
                              .log = "",
                              .output = Output::File,
                              .stdout_name = "/dev/null",
                              .links = {{"stiklist.log", "/dev/null"}}},
                      RunCase{.name = "Stikmerge",
                              .program = Program::Stikmerge,
                              .args = {"-L1", "-C7", "-B0", "t.lbl", "d.csv"},
                              .files = {{"t.lbl", "{Name}\n"}, {"d.csv", "Name\nAda\n"}},
                              .out = " Ada\r\n",
                              .err = "",
                              .log = "",
                              .links = {{"stikmerge.log", "/dev/null"}}},
                      RunCase{.name = "StikmergeIntoTheNullDevice",
                              .program = Program::Stikmerge,
                              .args = {"-L1", "-C7", "-B0", "t.lbl", "d.csv"},
                              .files = {{"t.lbl", "{Name}\n"}, {"d.csv", "Name\nAda\n"}},
                              .out = "",
                              .err = "",
                              .log = "",
                              .output = Output::File,
                              .stdout_name = "/dev/null",
                              .links = {{"stikmerge.log", "/dev/null"}}}),
    case_name);
#endif

// stikrep reads its first label alone, so its copies may be added to its
// own label file; stikmerge would read its own labels back as records, and
// is refused, whichever of its files standard output is.
INSTANTIATE_TEST_SUITE_P(
    OutputIntoInputs, RunCaseTest,
    ::testing::Values(RunCase{.name = "StikrepAddsToItsLabelFile",
                              .program = Program::Stikrep,
                              .args = {"-N2", "-L1", "-C5", "-B0", "a.lbl"},
                              .files = kA,
                              .out = "",
                              .err = "",
                              .log = parameters_entry(1, 5, 0) + printed_entry(2),
                              .after = {{"a.lbl", "A\n A\r\n A\r\n"}},
                              .output = Output::File,
                              .stdout_name = "a.lbl",
                              .append = true},
                      RunCase{.name = "StikmergeIntoItsDataFile",
                              .program = Program::Stikmerge,
                              .args = {"-L1", "-C8", "-B0", "t.lbl", "d.csv"},
                              .files = {{"t.lbl", "{Name}\n"}, {"d.csv", "Name\nAda\n"}},
                              .out = "",
                              .err = " Cannot print into the label file t.lbl or the data file d.csv\r\n",
                              .log = parameters_entry(1, 8, 0) +
                                     " Cannot print into the label file t.lbl or the data file d.csv\r\n" +
                                     printed_entry(0),
                              .status = 1,
                              .after = {{"d.csv", "Name\nAda\n"}},
                              .output = Output::File,
                              .stdout_name = "d.csv",
                              .append = true},
                      RunCase{.name = "StikmergeIntoItsTemplate",
                              .program = Program::Stikmerge,
                              .args = {"-L1", "-C8", "-B0", "t.lbl", "d.csv"},
                              .files = {{"t.lbl", "{Name}\n"}, {"d.csv", "Name\nAda\n"}},
                              .out = "",
                              .err = " Cannot print into the label file t.lbl or the data file d.csv\r\n",
                              .log = parameters_entry(1, 8, 0) +
                                     " Cannot print into the label file t.lbl or the data file d.csv\r\n" +
                                     printed_entry(0),
                              .status = 1,
                              .after = {{"t.lbl", "{Name}\n"}},
                              .output = Output::File,
                              .stdout_name = "t.lbl",
                              .append = true}),
    case_name);

#ifndef _WIN32
// Whether the kernel lists a lock that another process waits for on the
// file numbered inode; false where the list cannot be read.
bool lock_waited_for(std::uint64_t inode) {
  std::ifstream locks("/proc/locks");
  std::string line;
  std::string mark = ":" + std::to_string(inode) + " ";
  while (std::getline(locks, line)) {
    if (line.find("->") != std::string::npos && line.find(mark) != std::string::npos) return true;
  }
  return false;
}

// A run that waits for the log's lock holds the file it opened.  Should the
// log be renamed and another file put in its place meanwhile, the run
// writes the file it locked, emptied of the earlier run's longer log, and
// leaves the new one alone.
TEST(RunLogLockTest, ALogRenamedAndReplacedWhileARunWaits) {
  Scratch scratch;
  scratch.write("a.lbl", "A\n");
  scratch.write("stiklist.log", repeat(50, "an earlier run's entry\n"));
  int held = ::open(scratch.path("stiklist.log").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  struct stat info {};
  ASSERT_EQ(::fstat(held, &info), 0);
  Running waiting(path_of(Program::Stiklist), {"-L1", "-C7", "-B0", "a.lbl"}, scratch.dir(), {});
  bool seen = false;
  for (int wait = 0; wait < 500 && !seen; ++wait) {
    seen = lock_waited_for(static_cast<std::uint64_t>(info.st_ino));
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!seen) {
    ::close(held);
    waiting.wait();
    GTEST_SKIP() << "the kernel's list of locks shows no run waiting";
  }
  std::filesystem::rename(scratch.path("stiklist.log"), scratch.path("renamed.log"));
  scratch.write("stiklist.log", "put in its place\n");
  ::close(held);
  RunResult result = waiting.wait();
  EXPECT_EQ(result.out, "  A\r\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(scratch.read("renamed.log"), parameters_entry(1, 7, 0) + printed_entry(1));
  EXPECT_EQ(scratch.read("stiklist.log"), "put in its place\n");
}
#endif

}  // namespace
