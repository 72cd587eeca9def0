// How the list printers read label files that editors really write: which
// lines start a label in UTF-8, however the printer's page prints them; the
// text of a line after however many blanks; and what the log quotes of a
// row, in UTF-8, names and all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/support/texts.h"

namespace {

using namespace std::string_literals;

std::string stiklist() { return program_path("STIKLIST", STIKLIST_BUILT); }
std::string stikmerge() { return program_path("STIKMERGE", STIKMERGE_BUILT); }

std::string label_heading(long long number) { return " Label " + std::to_string(number) + ":\r\n"; }

struct ReadingCase {
  const char* name;
  std::vector<std::string> args;
  std::string file;
  std::string out;
  std::string log;
};

void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

class ReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingTest, OutputLogAndStatus) {
  const ReadingCase& c = GetParam();
  Scratch scratch;
  scratch.write("list.lbl", c.file);
  std::vector<std::string> args = c.args;
  args.push_back("list.lbl");
  RunResult result = run_program(stiklist(), args, scratch.dir());
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, summary_of(c.log, "stiklist.log"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(scratch.read("stiklist.log"), c.log);
}

const std::string kRomashka = "Alpha\n  St 1\n\xC2\xABRomashka\xC2\xBB Ltd\n  St 2\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ReadingTest,
    ::testing::Values(
        // Each row is centred: (C - k - 2) / 2 blanks before k characters.  A
        // company in guillemets starts a label of its own, whether the
        // page has them (850) or not (866: printed as << and >>), and so
        // the labels' numbers are the same under every page.
        ReadingCase{"GuillemetsStartALabelInAPageWithThem",
                    {"-L2", "-C14", "-B0", "-E850"},
                    kRomashka,
                    crlf("   Alpha\n    St 1\n\xAERomashka\xAF Ltd\n    St 2\n"),
                    parameters_entry(2, 14, 0) + label_heading(2) + kTruncationHeading +
                        "\xC2\xABRomashka\xC2\xBB Ltd\r\n" + printed_entry(2)},
        ReadingCase{"GuillemetsStartALabelInAPageWithout",
                    {"-L2", "-C20", "-B0", "-E866", "-F2"},
                    kRomashka,
                    crlf(" <<Romashka>> Ltd\n       St 2\n"),
                    parameters_entry(2, 20, 0) + " First label 2\r\n" + label_heading(2) +
                        " Not in code page 866:\r\n    U+00ABRomashkaU+00BB Ltd\r\n Printed as <<Romashka>> Ltd\r\n" +
                        printed_entry(1)},
        // However many blanks a line begins with, its row is its text.
        ReadingCase{"AnyBlanksBeforeTheText",
                    {"-L2", "-C10", "-B0"},
                    "Alpha\n" + std::string(250, ' ') + "Tail\n",
                    crlf(" Alpha\n  Tail\n"),
                    parameters_entry(2, 10, 0) + printed_entry(1)},
        ReadingCase{"AnyBlanksBeforeAVerbatimRow",
                    {"-L2", "-C10", "-B0"},
                    "Alpha\n" + std::string(150, '\t') + "\"" + std::string(100, 'v') + "\n",
                    crlf(" Alpha\n" + std::string(80, 'v') + "\n"),
                    parameters_entry(2, 10, 0) + label_heading(1) + kTruncationHeading + "\"" +
                        std::string(100, 'v') + "\r\n" + printed_entry(1)},
        // The log shows a row as it was read, every byte of a sequence that
        // is not UTF-8.
        ReadingCase{"EveryByteOfABrokenSequence",
                    {"-L2", "-C10", "-B0", "-E437"},
                    "L\n\t\xE2\x82\n",
                    crlf("   L\n   ?\n"),
                    parameters_entry(2, 10, 0) + label_heading(1) + " Not in code page 437:\r\n    \\xE2\\x82\r\n" +
                        " Printed as ?\r\n" + printed_entry(1)},
        ReadingCase{"AnyBlanksInUtf8",
                    {"-L2", "-C10", "-B0", "-E850"},
                    "Alpha\n" + std::string(300, ' ') + "\xC2\xA0" "K\xC3\xB6ln\n",
                    crlf(" Alpha\n  K\x94ln\n"),
                    parameters_entry(2, 10, 0) + printed_entry(1)}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

// With a code page, what the log says of the files and fields is UTF-8 as
// they are; only the rows, in the printer's bytes, are turned back.
TEST(ReadingLogTest, NamesAreLoggedAsTheyAre) {
  Scratch scratch;
  scratch.write("t.lbl", "{Name}\n  {Stra\xC3\x9F" "e}\n");
  scratch.write("d.csv", "Name,Ort\nM\xC3\xBCller,K\xC3\xB6ln\n");
  RunResult result = run_program(stikmerge(), {"-E850", "t.lbl", "d.csv"}, scratch.dir());
  std::string fault = " t.lbl line 2: no field {Stra\xC3\x9F" "e} in d.csv";
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.substr(0, fault.size()), fault);
  std::string log = scratch.read("stikmerge.log").value_or("");
  EXPECT_NE(log.find(fault), std::string::npos) << log;
}

}  // namespace
