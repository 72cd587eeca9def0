// The built stikrep, run in a fresh folder: standard output, the run log and
// the exit status, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/texts.h"
#include "tests/run_program.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using namespace std::string_literals;

std::string stikrep() { return program_path("STIKREP", STIKREP_BUILT); }

std::string usage(const std::string& name) { return printer_usage(name, 10); }

std::string parameters(int lines, int columns, int blanks) { return parameters_entry(lines, columns, blanks); }
std::string printed(int count) { return printed_entry(count); }

std::string spaces(std::size_t n) { return std::string(n, ' '); }

using Files = std::vector<std::pair<std::string, std::string>>;

struct Case {
  std::string name;
  std::vector<std::string> args;
  Files files;
  std::string out;
  std::optional<std::string> log;  // nothing: no run log may be made
  int status = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StikrepTest : public ::testing::TestWithParam<Case> {};

TEST_P(StikrepTest, OutputLogAndStatus) {
  const Case& c = GetParam();
  Scratch scratch;
  for (const auto& [name, bytes] : c.files) scratch.write(name, bytes);
  RunResult result = run_program(stikrep(), c.args, scratch.dir());
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(scratch.read("stikrep.log"), c.log);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.err, "");
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

const Files kLabelA{{"a.lbl", "A\n"}};

INSTANTIATE_TEST_SUITE_P(
    CommandLine, StikrepTest,
    ::testing::Values(
        Case{"NoArguments", {}, {}, usage(stikrep()), std::nullopt, 0},
        Case{"OptionsWithoutALabelFile", {"-L5"}, {}, usage(stikrep()), std::nullopt, 1},
        Case{"LastFailureWins", {"-C100", "-L30", "a.lbl"}, kLabelA,
             usage(stikrep()) + " Max Lines Exceeded\r\n", std::nullopt, 1},
        Case{"AGoodValueDoesNotClearTheError", {"-C100", "-C50", "a.lbl"}, kLabelA,
             usage(stikrep()) + " Max Columns Exceeded\r\n", std::nullopt, 1},
        Case{"BadOptionLastHasNoMessage", {"-C100", "-X", "a.lbl"}, kLabelA, usage(stikrep()),
             std::nullopt, 1},
        Case{"BadOptionFirstIsReplaced", {"-X", "-C100", "a.lbl"}, kLabelA,
             usage(stikrep()) + " Max Columns Exceeded\r\n", std::nullopt, 1},
        Case{"DashAloneIsABadOption", {"-", "a.lbl"}, kLabelA, usage(stikrep()), std::nullopt, 1},
        Case{"CountZero", {"-N0", "a.lbl"}, kLabelA, usage(stikrep()) + " Label Count is Zero\r\n",
             std::nullopt, 1},
        Case{"CountWithoutDigits", {"-Nx", "a.lbl"}, kLabelA,
             usage(stikrep()) + " Label Count is Zero\r\n", std::nullopt, 1},
        Case{"CountAlone", {"-N", "a.lbl"}, kLabelA, usage(stikrep()) + " Label Count is Zero\r\n",
             std::nullopt, 1},
        Case{"CountWrapsToZero", {"-n65536", "a.lbl"}, kLabelA,
             usage(stikrep()) + " Label Count is Zero\r\n", std::nullopt, 1},
        Case{"LinesAboveTheLimit", {"-L21", "a.lbl"}, kLabelA,
             usage(stikrep()) + " Max Lines Exceeded\r\n", std::nullopt, 1},
        Case{"ColumnsAboveTheLimit", {"a.lbl", "-c81"}, kLabelA,
             usage(stikrep()) + " Max Columns Exceeded\r\n", std::nullopt, 1},
        Case{"ErrorsLeaveAnOldLogAlone", {"-L21", "a.lbl"}, {{"a.lbl", "A\n"}, {"stikrep.log", "old\n"}},
             usage(stikrep()) + " Max Lines Exceeded\r\n", "old\n", 1}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Runs, StikrepTest,
    ::testing::Values(
        Case{"CentresVerbatimAndStopsAtTheNextLabel",
             {"-L3", "-C20", "-B2", "-N2", "f.lbl"},
             {{"f.lbl", "; comment\n\nAda\n   12 Quay\n\t\"  raw  \nNext\n ignored\n"}},
             crlf(spaces(7) + "Ada\n" + spaces(5) + "12 Quay\n  raw  \n\n\n" + spaces(7) + "Ada\n" +
                  spaces(5) + "12 Quay\n  raw  \n\n\n"),
             parameters(3, 20, 2) + printed(2)},
        Case{"DefaultsGiveTenCopiesOfEightRows",
             {"f.lbl"},
             {{"f.lbl", "Hi\n"}},
             [] {
               std::string copy = crlf(spaces(18) + "Hi\n" + std::string(8, '\n'));
               std::string all;
               for (int i = 0; i < 10; ++i) all += copy;
               return all;
             }(),
             parameters(8, 40, 1) + printed(10)},
        Case{"CutLinesAreLogged",
             {"-L2", "-C10", "-B0", "-N1", "f.lbl"},
             {{"f.lbl", "Abcdefghijkl\n  0123456789\n"}},
             "Abcdefghij\r\n0123456789\r\n",
             parameters(2, 10, 0) + " Truncation of:\r\n    Abcdefghijkl\r\n" +
                 " Truncation of:\r\n    0123456789\r\n" + printed(1)},
        // A last line that the file leaves without a newline is read as if
        // it had one: logged, laid out and printed as any other line.
        Case{"ACutLastLineWithoutNewlineIsLoggedAsAnyLine",
             {"-L1", "-C3", "-B0", "-N1", "f.lbl"},
             {{"f.lbl", "Abcdef"}},
             "Abc\r\n",
             parameters(1, 3, 0) + " Truncation of:\r\n    Abcdef\r\n" + printed(1)},
        Case{"ALastLineWithoutNewlineIsARowOfItsOwnInEveryCopy",
             {"-L1", "-C8", "-B0", "-N2", "f.lbl"},
             {{"f.lbl", "Ab"}},
             "  Ab\r\n  Ab\r\n",
             parameters(1, 8, 0) + printed(2)},
        // Every copy the same, so that the stock does not creep.
        Case{"AnAddressWithoutALastNewlineKeepsEachCopyItsHeight",
             {"-L5", "-C35", "-B1", "-N3", "f.lbl"},
             {{"f.lbl", "Ada\n  12 Quay Street\n  Portwenn"}},
             [] {
               std::string copy = crlf(spaces(15) + "Ada\n" + spaces(9) + "12 Quay Street\n" + spaces(12) +
                                       "Portwenn\n\n\n\n");
               return copy + copy + copy;
             }(),
             parameters(5, 35, 1) + printed(3)},
        Case{"ExtraLinesAreReportedOnce",
             {"-L2", "-C6", "-N1", "f.lbl"},
             {{"f.lbl", "A\n b\n c\n d\n"}},
             " A\r\n b\r\n\r\n",
             parameters(2, 6, 1) + " Number of Lines Exceeded\r\n    A\r\n    b\r\n" + printed(1)},
        Case{"AVeryTallLabelKeepsItsFirstRows",
             {"-L2", "-C4", "-B0", "-N1", "f.lbl"},
             {{"f.lbl", [] {
                std::string file = "Top\n";
                for (int i = 0; i < 40000; ++i) file += " x\n";
                return file;
              }()}},
             "Top\r\nx\r\n",
             parameters(2, 4, 0) + " Number of Lines Exceeded\r\n   Top\r\n   x\r\n" + printed(1)},
        Case{"NoStartLinePrintsOnlyBlankLines",
             {"-L2", "-N3", "f.lbl"},
             {{"f.lbl", "; nothing\n  orphan\n\n"}},
             "\r\n\r\n\r\n",
             parameters(2, 40, 1) + printed(3)},
        Case{"EmptyFile", {"-N2", "-B0", "f.lbl"}, {{"f.lbl", ""}}, "", parameters(8, 40, 0) + printed(2)},
        Case{"ZeroLinesLeavesTheLabelEmpty",
             {"-L0", "-N2", "f.lbl"},
             {{"f.lbl", "A\n b\n"}},
             "",
             parameters(0, 40, 1) + " Number of Lines Exceeded\r\n" +
                 " Attempt to print empty label\r\n Attempt to print empty label\r\n" + printed(0)},
        Case{"NegativeValuesRunNoTimes",
             {"-L-1", "-B-1", "-N-1", "a.lbl"},
             kLabelA,
             "",
             parameters(-1, 40, -1) + " Number of Lines Exceeded\r\n" + printed(0)},
        Case{"NegativeColumnsLayOutAsZero",
             {"-L1", "-C40000", "-B0", "-N1", "f.lbl"},
             {{"f.lbl", "Ab\n"}},
             "\r\n",
             parameters(1, -25536, 0) + " Truncation of:\r\n    Ab\r\n" + printed(1)},
        Case{"ColumnsWrapToZero",
             {"-L1", "-C65536", "-B0", "-N1", "f.lbl"},
             {{"f.lbl", "Ab\n"}},
             "\r\n",
             parameters(1, 0, 0) + " Truncation of:\r\n    Ab\r\n" + printed(1)},
        Case{"TheLimitsThemselvesAreAccepted",
             {"-L20", "-C80", "-B0", "-N1", "f.lbl"},
             {{"f.lbl", "Ab\n"}},
             crlf(spaces(38) + "Ab\n" + std::string(19, '\n')),
             parameters(20, 80, 0) + printed(1)},
        Case{"PercentSignsPrintAsThemselves",
             {"-L1", "-C10", "-B0", "-N1", "f.lbl"},
             {{"f.lbl", "100%\n"}},
             "  100%\r\n",
             parameters(1, 10, 0) + printed(1)},
        Case{"CarriageReturnsAreDroppedAndCtrlZEndsTheFile",
             {"-L3", "-C6", "-B0", "-N1", "f.lbl"},
             {{"f.lbl", "Ab\r\n  cd\r\n\x1A  ef\n"}},
             " Ab\r\n cd\r\n\r\n",
             parameters(3, 6, 0) + printed(1)},
        Case{"ALongVerbatimLineIsCutToTheRowAndLogged",
             {"-L1", "-C10", "-B0", "-N1", "f.lbl"},
             {{"f.lbl", "\"" + std::string(90, 'x') + "\n"}},
             std::string(80, 'x') + "\r\n",
             parameters(1, 10, 0) + " Truncation of:\r\n    \"" + std::string(90, 'x') + "\r\n" + printed(1)},
        Case{"LowerCaseLetters",
             {"-l5", "-c12", "-b0", "-n1", "a.lbl"},
             kLabelA,
             "    A\r\n\r\n\r\n\r\n\r\n",
             parameters(5, 12, 0) + printed(1)},
        Case{"ASpaceAfterTheLetterReadsZero",
             {"-N1", "-L", "5", "a.lbl"},
             kLabelA,
             "",
             parameters(0, 40, 1) + " Number of Lines Exceeded\r\n Attempt to print empty label\r\n" +
                 printed(0)},
        Case{"TheLastNameWinsAndLaterOptionsApply",
             {"-N1", "-L1", "-B0", "first.lbl", "second.lbl", "-C6"},
             {{"first.lbl", "One\n"}, {"second.lbl", "Two\n"}},
             "Two\r\n",
             parameters(1, 6, 0) + printed(1)},
        Case{"EachRunRecreatesTheLog",
             {"-N1", "-L1", "a.lbl"},
             {{"a.lbl", "A\n"}, {"stikrep.log", repeat(40, "an older, longer run's entry\n")}},
             spaces(18) + "A\r\n\r\n",
             parameters(1, 40, 1) + printed(1)},
        Case{"ManyBlankLines",
             {"-N2", "-L1", "-C3", "-B300", "a.lbl"},
             kLabelA,
             repeat(2, "A\r\n" + repeat(300, "\r\n")),
             parameters(1, 3, 300) + printed(2)},
        // A NUL byte is a character: kept, counted in the width, cut, printed
        // and logged where it stands.
        Case{"NulBytesAreCharacters",
             {"-N1", "-L6", "-C8", "-B0", "f.lbl"},
             {{"f.lbl", "A\0b\n\0 lead\n \"\0raw\0\n  cut\0here!\n "s + std::string(198, 'x') + "\0y\n"s}},
             " A\0b\r\n\0 lead\r\n\0raw\0\r\ncut\0here\r\nxxxxxxxx\r\n  \0y\r\n"s,
             parameters(6, 8, 0) + truncation_entry("cut\0here!\n"s) + truncation_entry(std::string(198, 'x')) +
                 printed(1)},
        Case{"ANulLeadingTheSecondPieceOfALongLineContinuesTheLabel",
             {"-N1", "-L3", "-C6", "-B0", "f.lbl"},
             {{"f.lbl", "T\n " + std::string(198, 'x') + "\0\0\n"s}},
             " T\r\nxxxxxx\r\n \0\0\r\n"s,
             parameters(3, 6, 0) + truncation_entry(std::string(198, 'x')) + printed(1)},
        // The comments end exactly where the first block of 64 KiB does, and
        // the file's last byte, alone in the next block, is a carriage
        // return: nothing may be read beyond it.
        Case{"ACarriageReturnEndingTheFileAfterABlockOfComments",
             {"-N1", "-L1", "-C11", "-B0", "f.lbl"},
             {{"f.lbl", [] {
                std::string file = "StartLine\n";
                while (file.size() + 100 < 65536) file += ";" + std::string(98, 'c') + "\n";
                file += ";" + std::string(65536 - file.size() - 2, 'c') + "\n";
                return file + ";comment\r";
              }()}},
             "StartLine\r\n",
             parameters(1, 11, 0) + printed(1)},
        Case{"NulAndHighBytesLeadingLinesBeforeTheLabel",
             {"-N1", "-L2", "-C5", "-B0", "f.lbl"},
             {{"f.lbl", "\0stray\n\xFF\xFE" "stray\n\x80\nA\n\xFF\xFEz\n"s}},
             " A\r\n\xFF\xFEz\r\n",
             parameters(2, 5, 0) + printed(1)},
        // A comment of 198 characters and a space fill the first piece; the
        // second begins with a letter and starts the label.
        Case{"TheSecondPieceOfALongCommentStartsALabel",
             {"-N1", "-L2", "-C7", "-B0", "f.lbl"},
             {{"f.lbl", ";" + std::string(197, 'c') + " Z\n  row\n"}},
             "  Z\r\n row\r\n",
             parameters(2, 7, 0) + printed(1)},
        Case{"ALastLineOfBlanksAloneAfterABlankLedRow",
             {"-N1", "-L3", "-C10", "-B0", "f.lbl"},
             {{"f.lbl", "A\n      x\n   "}},
             "   A\r\n   x\r\n    \r\n",
             parameters(3, 10, 0) + printed(1)},
        Case{"AnEmptyLastRowAfterAVerbatimRow",
             {"-N1", "-L3", "-C10", "-B0", "f.lbl"},
             {{"f.lbl", "A\n  \"raw\n  "}},
             "   A\r\nraw\r\n    \r\n",
             parameters(3, 10, 0) + printed(1)}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Failures, StikrepTest,
    ::testing::Values(
        Case{"MissingLabelFile", {"missing%s.lbl"}, {}, " Cannot open missing%s.lbl\r\n", std::nullopt, 1},
        Case{"MissingLabelFileLeavesAnOldLogAlone", {"nope"}, {{"stikrep.log", "old"}},
             " Cannot open nope\r\n", "old", 1},
        Case{"ASpaceAfterTheLetterNamesALabelFile", {"-L", "5"}, {}, " Cannot open 5\r\n", std::nullopt, 1},
        Case{"EmptyName", {""}, {}, " Cannot open \r\n", std::nullopt, 1},
        Case{"TheLabelFileIsTheLog", {"stikrep.log"}, {{"stikrep.log", "Keep me\n"}},
             " Cannot create log file stikrep.log\r\n", "Keep me\n", 1},
        Case{"TheLabelFileIsTheLogByAnotherPath", {"./stikrep.log"}, {{"stikrep.log", "Keep me\n"}},
             " Cannot create log file stikrep.log\r\n", "Keep me\n", 1}),
    case_name);

// Runs that need the folder set up beyond plain files.
class StikrepFolderTest : public ::testing::Test {
 protected:
  RunResult run(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return run_program(stikrep(), args, scratch.dir(), options);
  }
  Scratch scratch;
};

namespace fs = std::filesystem;

TEST_F(StikrepFolderTest, ADirectoryCannotBeOpenedAsALabelFile) {
  ASSERT_TRUE(fs::create_directory(scratch.path("labels")));
  RunResult result = run({"labels"});
  EXPECT_EQ(result.out, " Cannot open labels\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(scratch.read("stikrep.log"), std::nullopt);
}

TEST_F(StikrepFolderTest, AnotherLinkToTheLogIsNotTakenAsTheLabel) {
  scratch.write("stikrep.log", "Keep me\n");
  fs::create_hard_link(scratch.path("stikrep.log"), scratch.path("hard.lbl"));
  RunResult result = run({"hard.lbl"});
  EXPECT_EQ(result.out, " Cannot create log file stikrep.log\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(scratch.read("stikrep.log"), "Keep me\n");
}

#ifndef _WIN32
TEST_F(StikrepFolderTest, ASymbolicLinkToOrFromTheLogIsNotTakenAsTheLabel) {
  scratch.write("stikrep.log", "Keep me\n");
  fs::create_symlink("stikrep.log", scratch.path("soft.lbl"));
  RunResult result = run({"soft.lbl"});
  EXPECT_EQ(result.out, " Cannot create log file stikrep.log\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(scratch.read("stikrep.log"), "Keep me\n");
  // The same holds when the log is the link and the label the file.
  fs::rename(scratch.path("stikrep.log"), scratch.path("label.lbl"));
  fs::create_symlink("label.lbl", scratch.path("stikrep.log"));
  EXPECT_EQ(run({"label.lbl"}).out, " Cannot create log file stikrep.log\r\n");
  EXPECT_EQ(scratch.read("label.lbl"), "Keep me\n");
}
#endif

// The label file is only read: one that may not be written is printed.
TEST_F(StikrepFolderTest, ALabelFileThatCannotBeWrittenIsPrinted) {
  scratch.write("a.lbl", "A\n");
  fs::permissions(scratch.path("a.lbl"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunOptions options;
#ifndef _WIN32
  // As root any file can be written; as any other user this one cannot.
  fs::permissions(scratch.dir(), fs::perms::all);
  options.unprivileged = true;
#endif
  RunResult result = run({"-N1", "-L1", "-B0", "a.lbl"}, options);
  EXPECT_EQ(result.out, spaces(18) + "A\r\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(scratch.read("stikrep.log"), parameters(1, 40, 0) + printed(1));
  fs::permissions(scratch.path("a.lbl"), fs::perms::owner_all);
}

TEST_F(StikrepFolderTest, ALogThatCannotBeCreated) {
  scratch.write("a.lbl", "A\n");
  ASSERT_TRUE(fs::create_directory(scratch.path("stikrep.log")));
  RunResult result = run({"a.lbl"});
  EXPECT_EQ(result.out, " Cannot create log file stikrep.log\r\n");
  EXPECT_EQ(result.status, 1);
}

#ifndef _WIN32
// A full disk, a raw argument vector: POSIX systems give the tests these.
TEST_F(StikrepFolderTest, ALogThatCannotBeWrittenEndsWith255AfterTheLabels) {
  scratch.write("a.lbl", "A\n");
  fs::create_symlink("/dev/full", scratch.path("stikrep.log"));
  RunResult result = run({"-N2", "-L1", "-B0", "a.lbl"});
  EXPECT_EQ(result.out, spaces(18) + "A\r\n" + spaces(18) + "A\r\n");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err, "");
}

TEST_F(StikrepFolderTest, LostStandardOutputEndsWith255AndTheLogIsStillWritten) {
  scratch.write("a.lbl", "A\n");
  RunResult result = run({"-N3", "a.lbl"}, stdout_to("/dev/full"));
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(scratch.read("stikrep.log"), parameters(8, 40, 1) + kOutputLostEntry + printed(0));
  EXPECT_EQ(run({}, stdout_to("/dev/full")).status, 255);
  EXPECT_EQ(run({"missing"}, stdout_to("/dev/full")).status, 255);
}

// A new log is made for anyone to read and its owner to write, as the
// user's file mode creation mask allows.
TEST_F(StikrepFolderTest, ANewLogTakesTheUsualMode) {
  scratch.write("a.lbl", "A\n");
  RunOptions options;
  options.umask = 022;
  ASSERT_EQ(run({"-N1", "a.lbl"}, options).status, 0);
  EXPECT_EQ(fs::status(scratch.path("stikrep.log")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(StikrepFolderTest, AnEmptyArgumentVectorShowsTheUsageAsStikrep) {
  // An emulator cannot start a program without an argument zero at all; the
  // empty one it can.
  if (!runs_emulated()) {
    RunResult result = run({}, raw_argv());
    EXPECT_EQ(result.out, usage("stikrep"));
    EXPECT_EQ(result.status, 0);
  }
  RunResult result = run({""}, raw_argv());
  EXPECT_EQ(result.out, usage("stikrep"));
  EXPECT_EQ(result.status, 0);
}

TEST_F(StikrepFolderTest, ArgumentZeroIsNeverAnOption) {
  scratch.write("a.lbl", "A\n");
  RunResult result = run({"-X", "-N1", "-L1", "-B0", "a.lbl"}, raw_argv());
  EXPECT_EQ(result.out, spaces(18) + "A\r\n");
  EXPECT_EQ(result.status, 0);
  // A name alone is a request for the usage text, whatever the name.
  result = run({"-C100"}, raw_argv());
  EXPECT_EQ(result.out, usage("-C100"));
  EXPECT_EQ(result.status, 0);
}

// A descriptor among 0, 1 and 2 that is closed at start never becomes one of
// the run's files: the labels can never land in the log or the label file.
TEST_F(StikrepFolderTest, ClosedStandardDescriptorsAreNeverTheRunsFiles) {
  scratch.write("f.lbl", "A\n");
  RunOptions both = with_output(Output::Closed);
  both.stdin_closed = true;
  RunOptions in_alone;
  in_alone.stdin_closed = true;
  for (const RunOptions& closed : {both, with_output(Output::Closed)}) {
    RunResult result = run({"-N32767", "-L1", "-B0", "f.lbl"}, closed);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(scratch.read("stikrep.log"), parameters(1, 40, 0) + kOutputLostEntry + printed(0));
    EXPECT_EQ(scratch.read("f.lbl"), "A\n");
    EXPECT_EQ(run({"-C100", "f.lbl"}, closed).status, 255);
  }
  RunResult result = run({"-N2", "-L1", "-B0", "f.lbl"}, in_alone);
  EXPECT_EQ(result.out, repeat(2, spaces(18) + "A\r\n"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(scratch.read("stikrep.log"), parameters(1, 40, 0) + printed(2));
}
#endif

// A pipe whose reader has gone is a lost output, like a full disk: the run
// ends with 255, and its log holds every entry, says that the output was
// lost, and counts no label as printed.
TEST_F(StikrepFolderTest, AClosedPipeIsALostOutputAndTheLogIsWhole) {
  std::string wide(85, 'W');
  std::string full = wide + "\n" + repeat(19, " " + wide + "\n");
  scratch.write("small.lbl", "A\n");
  scratch.write("full.lbl", full);
  struct Job {
    std::vector<std::string> args;
    std::string log;
  };
  const Job jobs[] = {
      {{"-N3", "small.lbl"}, parameters(8, 40, 1) + kOutputLostEntry + printed(0)},
      // 2000 copies of 1640 bytes: 3.3 MB that nobody reads.
      {{"-N2000", "-L20", "-C80", "-B0", "full.lbl"},
       parameters(20, 80, 0) + repeat(20, truncation_entry(wide + "\n")) + kOutputLostEntry + printed(0)},
  };
  for (const Job& job : jobs) {
    RunResult result = run(job.args, with_output(Output::BrokenPipe));
    EXPECT_EQ(result.status, 255) << job.args[0];
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(scratch.read("stikrep.log"), job.log);
#ifndef _WIN32
    // The same log as with the output on a full disk.
    EXPECT_EQ(run(job.args, stdout_to("/dev/full")).status, 255);
    EXPECT_EQ(scratch.read("stikrep.log"), job.log);
#endif
  }
  EXPECT_EQ(run({"-C100", "small.lbl"}, with_output(Output::BrokenPipe)).status, 255);
}

// Runs in one folder at once: each holds the log from opening to closing it,
// so the log is always the whole log of one of them.  The slow run opens the
// log, then spends its time reading a large file before it writes its short
// log; the quick run, started meanwhile, has a longer log.  Were the quick
// run not to wait, the slow one would write its log over the start of the
// quick one's and leave the rest of it behind.
TEST_F(StikrepFolderTest, RunsSideBySideLeaveTheWholeLogOfOne) {
  std::string wide(90, 'L');
  scratch.write("quick.lbl", wide + "\n" + repeat(19, " " + wide + "\n"));
  scratch.write("slow.lbl", repeat(1000000, "   skipped before the label\n") + "S\n");
  std::vector<std::string> quick_run{"-N1", "-L20", "-C80", "quick.lbl"};
  std::vector<std::string> slow_run{"-N1", "slow.lbl"};
  std::string quick_log = parameters(20, 80, 1) + repeat(20, truncation_entry(wide + "\n")) + printed(1);
  std::string slow_log = parameters(8, 40, 1) + printed(1);
  for (int round = 0; round < 6; ++round) {
    Running slow(stikrep(), slow_run, scratch.dir(), stdout_to(scratch.path("slow.out")));
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * round));
    Running quick(stikrep(), quick_run, scratch.dir(), stdout_to(scratch.path("quick.out")));
    EXPECT_EQ(slow.wait().status, 0);
    EXPECT_EQ(quick.wait().status, 0);
    std::optional<std::string> log = scratch.read("stikrep.log");
    ASSERT_TRUE(log == quick_log || log == slow_log)
        << "round " << round << ": " << log.value_or("no log").size() << " bytes";
  }
}

// Into a pipe that is read as the program writes, as a print spooler reads
// it: every byte arrives, large output and small.
TEST_F(StikrepFolderTest, EveryByteReachesALivePipe) {
  std::string row = std::string(80, '#') + "\n";
  scratch.write("full.lbl", row + repeat(19, " " + row));
  scratch.write("a.lbl", "A\n");
  RunResult small = run({"-N2", "-L1", "-B0", "a.lbl"}, with_output(Output::Pipe));
  EXPECT_EQ(small.out, repeat(2, spaces(18) + "A\r\n"));
  EXPECT_EQ(small.status, 0);
  RunResult large = run({"-L20", "-C80", "-B0", "-N32767", "full.lbl"}, with_output(Output::Pipe));
  std::string copy = repeat(20, std::string(80, '#') + "\r\n");
  ASSERT_EQ(large.out.size(), copy.size() * 32767);
  EXPECT_TRUE(large.out == repeat(32767, copy));
  EXPECT_EQ(large.status, 0);
}

TEST_F(StikrepFolderTest, ManyCopiesOfAFullLabelAreAllAlike) {
  std::string file = "; a full label\n";
  std::string row = std::string(80, '#') + "\n";
  for (int i = 0; i < 20; ++i) file += (i == 0 ? "" : " ") + row;
  scratch.write("full.lbl", file);
  RunResult result = run({"-L20", "-C80", "-B0", "-N32767", "full.lbl"});
  std::string copy;
  for (int i = 0; i < 20; ++i) copy += std::string(80, '#') + "\r\n";
  ASSERT_EQ(result.out.size(), copy.size() * 32767);
  for (std::size_t at = 0; at < result.out.size(); at += copy.size()) {
    ASSERT_EQ(result.out.compare(at, copy.size(), copy), 0) << "copy at byte " << at;
  }
  std::string cut = " Truncation of:\r\n    " + std::string(80, '#') + "\r\n";
  std::string log = parameters(20, 80, 0);
  for (int i = 0; i < 20; ++i) log += cut;
  EXPECT_EQ(scratch.read("stikrep.log"), log + printed(32767));
}

// When standard output is the log, under the log's name or any other, the
// labels would land in the log: the run is refused as a log that cannot be
// created.  The message is all that standard output gets.
TEST_F(StikrepFolderTest, AStandardOutputThatIsTheLogIsRefused) {
  scratch.write("a.lbl", "A\n");
  RunResult result = run({"-N2000", "a.lbl"}, stdout_to(scratch.path("stikrep.log")));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(scratch.read("stikrep.log"), " Cannot create log file stikrep.log\r\n");
#ifndef _WIN32
  fs::remove(scratch.path("stikrep.log"));
  fs::create_symlink("job.prn", scratch.path("stikrep.log"));
  result = run({"-N2000", "a.lbl"}, stdout_to(scratch.path("job.prn")));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(scratch.read("job.prn"), " Cannot create log file stikrep.log\r\n");
#endif
}

#ifndef _WIN32
// A log that is a FIFO or a socket is no log: the run is refused at once
// instead of waiting for a reader.  A device stays a device.
TEST_F(StikrepFolderTest, ALogThatIsAFifoOrASocketIsRefusedAtOnce) {
  scratch.write("a.lbl", "A\n");
  ASSERT_EQ(::mkfifo(scratch.path("stikrep.log").c_str(), 0666), 0);
  RunResult result = run({"-N1", "a.lbl"});
  EXPECT_EQ(result.out, " Cannot create log file stikrep.log\r\n");
  EXPECT_EQ(result.status, 1);
  // With a reader on it, it is refused all the same.
  int reader = ::open(scratch.path("stikrep.log").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(run({"-N1", "a.lbl"}).status, 1);
  ::close(reader);
  fs::remove(scratch.path("stikrep.log"));

  int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = scratch.path("stikrep.log");
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(run({"-N1", "a.lbl"}).status, 1);
  ::close(server);
  fs::remove(scratch.path("stikrep.log"));

  fs::create_symlink("/dev/null", scratch.path("stikrep.log"));
  result = run({"-N1", "-L1", "-B0", "a.lbl"});
  EXPECT_EQ(result.out, spaces(18) + "A\r\n");
  EXPECT_EQ(result.status, 0);
}

// A label file that cannot be read to its end is not taken as one that ends
// there: nothing is printed, the run says why and ends with 1.
TEST_F(StikrepFolderTest, AReadErrorIsNoEndOfFile) {
  RunResult result = run({"-N3", "/proc/self/mem"});
  EXPECT_EQ(result.out, " Cannot read /proc/self/mem\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(scratch.read("stikrep.log"), parameters(8, 40, 1) + read_error_entry("/proc/self/mem") + printed(0));
}

// A file grown to the size limit fails its next write as a full disk does,
// instead of ending the program: the log is written whole, and counts the
// copies that went out whole.
TEST_F(StikrepFolderTest, AFileSizeLimitIsALostOutput) {
  scratch.write("a.lbl", "Ms Ada Fairweather\n  Flat 3\n  12 Quay Street\n");
  std::size_t copy = run({"-N1", "a.lbl"}).out.size();
  RunOptions limited = stdout_to(scratch.path("job.prn"));
  limited.file_size_limit = 10240;
  RunResult result = run({"-N10000", "a.lbl"}, limited);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(fs::file_size(scratch.path("job.prn")), 10240U);
  EXPECT_EQ(scratch.read("stikrep.log"),
            parameters(8, 40, 1) + kOutputLostEntry + printed(static_cast<int>(10240 / copy)));
}

// A standard output that its parent left not blocking refuses writes for a
// while when its reader is slow; the program waits and loses nothing.
TEST_F(StikrepFolderTest, ANonBlockingOutputIsWaitedFor) {
  std::string row = std::string(80, '#') + "\n";
  scratch.write("full.lbl", row + repeat(19, " " + row));
  RunOptions options = with_output(Output::Pipe);
  options.nonblocking = true;
  RunResult result = run({"-L20", "-C80", "-B0", "-N32767", "full.lbl"}, options);
  EXPECT_EQ(result.out.size(), 20U * 82U * 32767U);
  EXPECT_EQ(result.status, 0);
}

// Whether the programs, built as the tests are, carry the sanitizers'
// run-time.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Under a limit of two descriptors the three standard ones cannot be looked
// at in one call; each is looked at on its own, so that closed ones are still
// taken up and the label file and the log never get their numbers.
TEST_F(StikrepFolderTest, ClosedStandardDescriptorsAreTakenUpUnderADescriptorLimit) {
  if (runs_emulated()) GTEST_SKIP() << "an emulator needs descriptors of its own to start";
  if (kSanitized) GTEST_SKIP() << "the sanitizers' run-time cannot start under a limit of two descriptors";
  scratch.write("f.lbl", "A\n");
  RunOptions options = with_output(Output::Closed);
  options.stdin_closed = true;
  options.descriptor_limit = 2;
  RunResult result = run({"-N2", "f.lbl"}, options);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(scratch.read("f.lbl"), "A\n");
  EXPECT_EQ(scratch.read("stikrep.log"), std::nullopt);
}
#endif

// A run stopped before it ends leaves no log that looks whole: the log is
// this run's from its start, never followed by what an earlier, longer run
// left, and without its count entry.
TEST_F(StikrepFolderTest, AStoppedRunLeavesItsOwnLogOrNone) {
  scratch.write("wide.lbl", "W" + std::string(200, 'x') + "\n");
  scratch.write("tall.lbl", "Tall\n" + repeat(19, " " + std::string(90, 'r') + "\n"));
  // The earlier run leaves a long log of its own.
  ASSERT_EQ(run({"-N1", "-L20", "-C80", "tall.lbl"}).status, 0);
  std::string earlier = scratch.read("stikrep.log").value_or("");
  ASSERT_GT(earlier.size(), 1000U);
  // This one stalls on a pipe nobody reads, long before it ends, and is
  // stopped there.
  for (int signal : stop_signals()) {
    ASSERT_EQ(run({"-N1", "-L20", "-C80", "tall.lbl"}).status, 0);
    Running stalled(stikrep(), {"-N32767", "-L1", "-C10", "-B100", "wide.lbl"}, scratch.dir(),
                    with_output(Output::Stalled));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stalled.stop(signal);
    EXPECT_NE(stalled.wait().status, 0);
    std::string log = scratch.read("stikrep.log").value_or("");
    std::string whole = parameters(1, 10, 100) + truncation_entry("W" + std::string(200, 'x')) + printed(32767);
    EXPECT_TRUE(log.empty() || (whole.compare(0, log.size(), log) == 0 && log != whole))
        << "signal " << signal << ": " << log.size() << " bytes: " << log.substr(0, 200);
    EXPECT_EQ(log.find("Tall"), std::string::npos);
  }
}

}  // namespace
