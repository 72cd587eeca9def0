// The built stiklist on its list's way through the program: the code page
// stage, the reading of long lines, labels across and an output lost part
// way.  Each case is a run with its standard output, standard error, run
// log and exit status, byte for byte.  A row of k characters on a label of
// C columns gets (C - k - 2) / 2 spaces before it, none below 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_table.h"
#include "tests/run_program.h"
#include "tests/support/texts.h"

namespace {

TEST_P(RunCaseTest, OutputErrorLogAndStatus) { check_run(GetParam()); }

// A case of stiklist on the one file list.lbl, which it prints whole.
RunCase listed(const std::string& name, std::vector<std::string> args, const std::string& list, const std::string& out,
               const std::string& log) {
  args.push_back("list.lbl");
  return RunCase{.name = name,
                 .program = Program::Stiklist,
                 .args = args,
                 .files = {{"list.lbl", list}},
                 .out = out,
                 .err = "",
                 .log = log};
}

const std::string kU10300 = "\xF0\x90\x8C\x80";  // OLD ITALIC LETTER A, four bytes
const std::string kU10045 = "\xF0\x90\x81\x85";  // a Linear B syllable, four bytes
const std::string kCombiningAcute = "\xCC\x81";
const std::string kCombiningDiaeresis = "\xCC\x88";
const std::string kNoBreakSpace = "\xC2\xA0";
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// With -E each character of the file is one byte of the printer's code
// page; one the page lacks, and bytes that are not UTF-8, are "?" and
// logged under the label's heading, the log in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    CodePageStage, RunCaseTest,
    ::testing::Values(
        listed("FourByteCharacterAfterAscii", {"-E437", "-L1", "-C8", "-B0"}, "xA" + kU10300 + "\n", " xA?\r\n",
               parameters_entry(1, 8, 0) + label_heading(1) + not_in_code_page_entry(437, "xAU+10300", "xA?") +
                   printed_entry(1)),
        // A mark after a character beyond the Basic Multilingual Plane
        // composes with nothing (the page has E acute, 0x90, which the
        // syllable's low 16 bits and the mark would make): the character
        // is "?" and the mark, with nothing to go on, prints as nothing.
        listed("CombiningMarkAfterACharacterBeyondThePlane", {"-E437", "-L1", "-C8", "-B0"},
               "Ab" + kU10045 + kCombiningAcute + "\n", " Ab?\r\n",
               parameters_entry(1, 8, 0) + label_heading(1) + not_in_code_page_entry(437, "AbU+10045U+0301", "Ab?") +
                   printed_entry(1)),
        // Page 866 lacks Ukrainian I, but has I with diaeresis (0xF4), which
        // it composes to with the mark: nothing is missing.
        listed("ComposedOntoACharacterThePageLacks", {"-E866", "-L1", "-C5", "-B0"},
               "\xD0\x86" + kCombiningDiaeresis + "\n", " \xF4\r\n", parameters_entry(1, 5, 0) + printed_entry(1)),
        // A three-byte sequence broken off by a letter is one "?", logged
        // with both its bytes; each of two lead bytes is one.
        listed("ASequenceBrokenOff", {"-E1252", "-L1", "-C9", "-B0"}, "Ab\xE3\x81" "Cd\n", " Ab?Cd\r\n",
               parameters_entry(1, 9, 0) + label_heading(1) + not_in_code_page_entry(1252, "Ab\\xE3\\x81Cd", "Ab?Cd") +
                   printed_entry(1)),
        listed("TwoLeadBytes", {"-E1252", "-L1", "-C9", "-B0"}, "Ab\xC3\xC3" "Cd\n", "Ab??Cd\r\n",
               parameters_entry(1, 9, 0) + label_heading(1) + not_in_code_page_entry(1252, "Ab\\xC3\\xC3Cd", "Ab??Cd") +
                   printed_entry(1)),
        // A no-break space at the front of a line is a leading blank: the
        // line continues the label and the row is centred without it.
        listed("ANoBreakSpaceLeadingALine", {"-E1252", "-L2", "-C6", "-B0"}, "Ab\n" + kNoBreakSpace + "Cd\n",
               " Ab\r\n Cd\r\n", parameters_entry(2, 6, 0) + printed_entry(1)),
        listed("ANoBreakSpaceAfterALeadingTab", {"-E437", "-L2", "-C6", "-B0"}, "Ab\n\t" + kNoBreakSpace + "Cd\n",
               " Ab\r\n Cd\r\n", parameters_entry(2, 6, 0) + printed_entry(1)),
        // Only the file's first bytes can be a byte order mark; after a
        // comment line it is a character the page lacks.
        // A byte order mark that begins a line later in the file (a file
        // joined to another) is dropped as it is at the start.
        listed("AByteOrderMarkAfterAComment", {"-E437", "-L1", "-C7", "-B0"}, "; the list\n" + kByteOrderMark + "Ab\n",
               " Ab\r\n", parameters_entry(1, 7, 0) + printed_entry(1)),
        listed("AByteOrderMarkFirst", {"-E437", "-L1", "-C6", "-B0"}, kByteOrderMark + "Ab\n", " Ab\r\n",
               parameters_entry(1, 6, 0) + printed_entry(1)),
        // Characters beyond the plane are logged with all their digits.
        listed("CharactersBeyondThePlaneLoggedWhole", {"-E437", "-L1", "-C10", "-B0"},
               "Hi \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\n", " Hi ? ?\r\n",
               parameters_entry(1, 10, 0) + label_heading(1) + not_in_code_page_entry(437, "Hi U+1F600 U+10FFFF", "Hi ? ?") +
                   printed_entry(1))),
    case_name);

// A line of any length is one row, cut and quoted as far as it was read,
// with "..."; the next line is read afresh, and a row that was read whole
// is quoted whole.  With -E a line is read in UTF-8 as far as 199
// characters can go, and is quoted the same way.
INSTANTIATE_TEST_SUITE_P(
    Reading, RunCaseTest,
    ::testing::Values(
        listed("ALongLineThenALongRow", {"-L2", "-C20", "-B0"}, "L" + std::string(899, 'x') + "\n  " + std::string(50, 'y') + "\n",
               "L" + std::string(19, 'x') + "\r\n" + std::string(20, 'y') + "\r\n",
               parameters_entry(2, 20, 0) + label_heading(1) + kTruncationHeading + "L" + std::string(198, 'x') +
                   "...\r\n" + truncation_entry(std::string(50, 'y') + "\n") + printed_entry(1)),
        listed("ALongLineThenALongRowInACodePage", {"-E437", "-L2", "-C20", "-B0"},
               "L" + std::string(899, 'x') + "\n  " + std::string(50, 'y') + "\n",
               "L" + std::string(19, 'x') + "\r\n" + std::string(20, 'y') + "\r\n",
               parameters_entry(2, 20, 0) + label_heading(1) + kTruncationHeading + "L" + std::string(198, 'x') +
                   "...\r\n" + truncation_entry(std::string(50, 'y') + "\n") + printed_entry(1))),
    case_name);

// A verbatim row is cut to its label where a label stands to its right,
// and logged once for the label, however many copies stand so; a plain row
// is cut, and logged, by its label's width alone.
INSTANTIATE_TEST_SUITE_P(
    LabelsAcross, RunCaseTest,
    ::testing::Values(
        listed("AVerbatimCutLoggedOnceForItsCopies", {"-A3", "-N2", "-L2", "-C6", "-G1", "-B0"}, "R\n  \"|----|----|\n",
               " R" + std::string(5, ' ') + " R\r\n|----| |----|\r\n",
               parameters_entry(2, 6, 0) + label_heading(1) + truncation_entry("\"|----|----|\n") + printed_entry(2)),
        listed("ACutPlainRowIsNoVerbatimCut", {"-A2", "-N2", "-L1", "-C6", "-G1", "-B0"}, "Abcdefghij\n",
               "Abcdef Abcdef\r\n",
               parameters_entry(1, 6, 0) + label_heading(1) + truncation_entry("Abcdefghij\n") + printed_entry(2))),
    case_name);

// 3,000 cut rows, each of box-drawing characters (0xC4 in page 437, three
// bytes in UTF-8) after a few e-acutes (0x82, two bytes): the log, turned
// back into UTF-8, is more than three times the block it is turned in, and
// the characters fall across each block's end at every offset.
TEST(StiklistLogTest, ALongLogInACodePage) {
  std::string list;
  std::string out;
  std::string log = parameters_entry(1, 8, 0);
  for (int i = 1; i <= 3000; ++i) {
    std::size_t accents = static_cast<std::size_t>(i % 5);
    list += repeat(accents, "\xC3\xA9") + repeat(12, "\xE2\x94\x80") + "\n";
    out += (std::string(accents, '\x82') + std::string(12, '\xC4')).substr(0, 8) + "\r\n";
    log += label_heading(i) + kTruncationHeading + repeat(accents, "\xC3\xA9") + repeat(12, "\xE2\x94\x80") + "\r\n";
  }
  log += printed_entry(3000);
  ASSERT_GT(log.size(), 3U * 64 * 1024);
  Scratch scratch;
  scratch.write("list.lbl", list);
  RunResult result = run_program(path_of(Program::Stiklist), {"-E437", "-L1", "-C8", "-B0", "list.lbl"}, scratch.dir());
  EXPECT_TRUE(result.out == out) << result.out.size() << " bytes printed, " << out.size() << " expected";
  EXPECT_TRUE(scratch.read("stiklist.log") == log)
      << scratch.read("stiklist.log").value_or("").size() << " bytes logged, " << log.size() << " expected";
  EXPECT_EQ(result.err, summary_of(log, "stiklist.log"));
  EXPECT_EQ(result.status, 0);
}

#ifndef _WIN32
// The output goes out in blocks of 256 KiB, and a list stops at the label
// whose copy first finds the output lost.  Each label here is a row cut to
// 80 columns and 119 blank lines, 320 bytes: 819 fill 262,080 bytes of the
// first block, and the 820th, which no longer fits, sends it to a closed
// output.  The log holds the entries of the 820 labels laid out, and none
// of them went out.
TEST(StiklistLostOutputTest, TheLogStopsWhereTheOutputWasLost) {
  std::string list;
  std::string log = parameters_entry(1, 80, 119);
  for (int i = 1; i <= 30000; ++i) {
    std::string line = "Label " + std::to_string(i) + " ";
    line += std::string(90 - line.size(), 'x');
    list += line + "\n";
    if (i <= 820) log += label_heading(i) + truncation_entry(line + "\n");
  }
  log += kOutputLostEntry + resume_entry(1) + printed_entry(0);
  Scratch scratch;
  scratch.write("list.lbl", list);
  RunResult result = run_program(path_of(Program::Stiklist), {"-L1", "-C80", "-B119", "list.lbl"}, scratch.dir(),
                                 with_output(Output::Closed));
  EXPECT_TRUE(scratch.read("stiklist.log") == log)
      << scratch.read("stiklist.log").value_or("").size() << " bytes logged, " << log.size() << " expected";
  EXPECT_EQ(result.err, summary_of(log, "stiklist.log"));
  EXPECT_EQ(result.status, 255);
}
#endif

}  // namespace
