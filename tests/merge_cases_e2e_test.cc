// The built stikmerge on its templates and records: how a template is read
// and matched to the header, what a filled row keeps and logs, the faults
// it stops at, and an output lost part way.  Each case is a run on the
// template t.lbl and the data file d.csv, with its standard output,
// standard error, run log and exit status, byte for byte.  A row of k
// characters on a label of C columns gets (C - k - 2) / 2 spaces before
// it, none below 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/case_table.h"
#include "tests/run_program.h"
#include "tests/support/texts.h"

namespace {

TEST_P(RunCaseTest, OutputErrorLogAndStatus) { check_run(GetParam()); }

// A run that prints its labels: stikmerge with args on the template and
// the data.
RunCase merged(const std::string& name, std::vector<std::string> args, const std::string& label_template,
               const std::string& data, const std::string& out, const std::string& log) {
  args.insert(args.end(), {"t.lbl", "d.csv"});
  return RunCase{.name = name,
                 .program = Program::Stikmerge,
                 .args = args,
                 .files = {{"t.lbl", label_template}, {"d.csv", data}},
                 .out = out,
                 .err = "",
                 .log = log};
}

// A run that a fault stops before any label: its one line is the message
// and a log entry, after the parameters of the default label.
RunCase refused(const std::string& name, std::vector<std::string> args, const std::string& label_template,
                const std::string& data, const std::string& fault, const std::string& entries_before = "") {
  args.insert(args.end(), {"t.lbl", "d.csv"});
  return RunCase{.name = name,
                 .program = Program::Stikmerge,
                 .args = args,
                 .files = {{"t.lbl", label_template}, {"d.csv", data}},
                 .out = "",
                 .err = fault + "\r\n",
                 .log = parameters_entry(8, 40, 1) + entries_before + fault + "\r\n" + printed_entry(0),
                 .status = 1};
}

// What the log says of a data file in UTF-8 printed as it stands.
const std::string kDataLooksLikeUtf8 = " The data file looks like UTF-8: give -E# with the printer's code page\r\n";

// A template's rows, one a line, the first starting the label and the
// others indented.
std::string template_of(const std::vector<std::string>& rows) {
  std::string file;
  for (const std::string& row : rows) file += (file.empty() ? "" : "  ") + row + "\n";
  return file;
}

// A template of count rows: the name, then "row 2" and on.
std::string numbered_rows(int count) {
  std::vector<std::string> rows{"{Name}"};
  for (int row = 2; row <= count; ++row) rows.push_back("row " + std::to_string(row));
  return template_of(rows);
}

const std::string kBox = "\xE2\x94\x80";  // a box-drawing line, 0xC4 in page 437

// Names are matched whatever their case, and whole.
INSTANTIATE_TEST_SUITE_P(
    Names, RunCaseTest,
    ::testing::Values(merged("AnUpperCaseFieldOfALowerCaseHeader", {"-L1", "-C10", "-B0"}, "{ZIP}\n", "zip\nPO1 3AA\n",
                             "PO1 3AA\r\n", parameters_entry(1, 10, 0) + printed_entry(1)),
                      merged("ALowerCaseFieldOfAnUpperCaseHeader", {"-L1", "-C10", "-B0"}, "{zip}\n", "ZIP\nPO1 3AA\n",
                             "PO1 3AA\r\n", parameters_entry(1, 10, 0) + printed_entry(1)),
                      merged("ANameThatALongerOneBeginsWith", {"-L1", "-C10", "-B0"}, "{Name}\n",
                             "Names,Name\nAll of us,Ada\n", "  Ada\r\n", parameters_entry(1, 10, 0) + printed_entry(1))),
    case_name);

// A template is a label file's first label, and its rows are laid out as a
// label's: blanks lead a row as they lead a label file's line, a template
// keeps 40 rows, and an empty row is a row.
INSTANTIATE_TEST_SUITE_P(
    Templates, RunCaseTest,
    ::testing::Values(
        merged("ATabThenANoBreakSpaceLeadingARow", {"-E850", "-L2", "-C10", "-B0"}, "{Name}\n\t\xC2\xA0{Town}\n",
               "Name,Town\nAda,Leeds\n", "  Ada\r\n Leeds\r\n", parameters_entry(2, 10, 0) + printed_entry(1)),
        merged("ANoBreakSpaceThenATabLeadingARow", {"-E850", "-L2", "-C10", "-B0"}, "{Name}\n\xC2\xA0\t{Town}\n",
               "Name,Town\nAda,Leeds\n", "  Ada\r\n Leeds\r\n", parameters_entry(2, 10, 0) + printed_entry(1)),
        merged("FortyRows", {"-L2", "-C10", "-B0"}, numbered_rows(40), "Name\nAda\n", "  Ada\r\n row 2\r\n",
               parameters_entry(2, 10, 0) + label_heading(1, 2) + lines_exceeded_entry({"  Ada\n", " row 2\n"}) +
                   printed_entry(1)),
        refused("FortyOneRows", {}, "; forty-one rows\n" + numbered_rows(41), "Name\nAda\n",
                " t.lbl line 42: more rows than a template can hold"),
        // A line of 199 characters after its leading blanks is read whole,
        // and its row laid out as any row; a longer one cannot be.
        merged("ALineOf199Characters", {"-L2", "-C10", "-B0"}, template_of({"{Name}", std::string(199, 'x')}),
               "Name\nAda\n", "  Ada\r\n" + std::string(10, 'x') + "\r\n",
               parameters_entry(2, 10, 0) + label_heading(1, 2) + truncation_entry(std::string(199, 'x') + "\n") +
                   printed_entry(1)),
        refused("ALineOf200Characters", {}, template_of({"{Name}", std::string(200, 'x')}), "Name\nAda\n",
                " t.lbl line 2: a row too long for a template"),
        // The last line, blanks alone and no newline, is an empty row after
        // a verbatim one: centred, as an empty row of a label file is.
        merged("AnEmptyLastRowAfterAVerbatimRow", {"-L3", "-C10", "-B0"}, "{Name}\n  \"{Street}\n  ",
               "Name,Street\nAda,1 Way\n", "  Ada\r\n1 Way\r\n    \r\n", parameters_entry(3, 10, 0) + printed_entry(1)),
        // The rows past the label's lines are logged once, with the rows
        // kept.
        merged("ThreeRowsOnALabelOfOneLine", {"-L1", "-C10", "-B0"}, template_of({"{Name}", "{Town}", "{Zip}"}),
               "Name,Town,Zip\nAda,Leeds,LS1\n", "  Ada\r\n",
               parameters_entry(1, 10, 0) + label_heading(1, 2) + lines_exceeded_entry({"  Ada\n"}) +
                   printed_entry(1)),
        // The lines of the template are counted from the file's first,
        // comments, empty lines and lines before the label included, read
        // as they stand or in a code page.
        refused("TemplateLinesAfterAComment", {}, "; Adresse\n\n{Name}\n  {Stra\xC3\x9F" "e}\n  {Nmae}\n",
                "Name,Stra\xC3\x9F" "e\nAda,Hof\n",
                " t.lbl line 5: no field {Nmae} in d.csv; the header names: Name, Stra\xC3\x9F" "e", kDataLooksLikeUtf8),
        refused("TemplateLinesAfterACommentInACodePage", {"-E850"},
                "; Adresse\n\n{Name}\n  {Stra\xC3\x9F" "e}\n  {Nmae}\n", "Name,Stra\xC3\x9F" "e\nAda,Hof\n",
                " t.lbl line 5: no field {Nmae} in d.csv; the header names: Name, Stra\xC3\x9F" "e"),
        refused("TemplateLinesAfterALineBeforeTheLabel", {}, "; Adresse\n\xC2\xA0stray\n{Name}\n  {Nmae}\n",
                "Name\nAda\n", " t.lbl line 4: no field {Nmae} in d.csv; the header names: Name"),
        refused("TemplateLinesAfterALineBeforeTheLabelInACodePage", {"-E850"},
                "; Adresse\n\xC2\xA0stray\n{Name}\n  {Nmae}\n", "Name\nAda\n",
                " t.lbl line 4: no field {Nmae} in d.csv; the header names: Name")),
    case_name);

// What a filled row keeps, and what the log says of it under the label's
// heading with its record's line.
INSTANTIATE_TEST_SUITE_P(
    FilledRows, RunCaseTest,
    ::testing::Values(
        // The second record begins on line 4: the first one's quoted field
        // takes lines 2 and 3, its line break a space.
        merged("ARecordAfterAQuotedFieldOverTwoLines", {"-L2", "-C12", "-B0"}, template_of({"{Name}", "{Note}"}),
               "Name,Note\n\"Ada\nAdams\",x\nBen," + std::string(20, 'n') + "\n",
               "Ada Adams\r\n    x\r\n   Ben\r\n" + std::string(12, 'n') + "\r\n",
               parameters_entry(2, 12, 0) + label_heading(2, 4) + truncation_entry(std::string(20, 'n') + "\n") +
                   printed_entry(2)),
        // Two fields of 85 box-drawing characters (255 bytes each, kept
        // whole) fill a row of 170 characters, which is quoted whole.
        merged("ARowOf170BoxDrawingCharacters", {"-E437", "-L1", "-C20", "-B0"}, "{A}{B}\n",
               "A,B\n" + repeat(85, kBox) + "," + repeat(85, kBox) + "\n", std::string(20, '\xC4') + "\r\n",
               parameters_entry(1, 20, 0) + label_heading(1, 2) + kTruncationHeading + repeat(170, kBox) + "\r\n" +
                   printed_entry(1)),
        // Two fields of 150 characters fill a row of 300, which keeps 199 and
        // is quoted with "...".
        merged("ARowOf300Characters", {"-E437", "-L1", "-C20", "-B0"}, "{A}{B}\n",
               "A,B\n" + std::string(150, 'a') + "," + std::string(150, 'b') + "\n", std::string(20, 'a') + "\r\n",
               parameters_entry(1, 20, 0) + label_heading(1, 2) + kTruncationHeading + std::string(150, 'a') +
                   std::string(49, 'b') + "...\r\n" + printed_entry(1)),
        // A field cut to 255 bytes is noted once, however many rows use it;
        // each row, of 255 characters, keeps 199.
        merged("AFieldUsedTwiceAndCut", {"-L2", "-C12", "-B0"}, template_of({"{Note}", "{Note}"}),
               "Note\n" + std::string(300, 'n') + "\n", repeat(2, std::string(12, 'n') + "\r\n"),
               parameters_entry(2, 12, 0) + label_heading(1, 2) + " Field {Note} cut to 255 bytes\r\n" +
                   repeat(2, kTruncationHeading + std::string(199, 'n') + "...\r\n") + printed_entry(1)),
        // A record whose fields are all empty makes an empty label.
        merged("AnEmptyLabel", {"-L2", "-C10", "-B0"}, template_of({"{Name}", "{Town}"}),
               "Name,Town\n,\nAda,Leeds\n", "  Ada\r\n Leeds\r\n",
               parameters_entry(2, 10, 0) + label_heading(1, 2) + kEmptyLabelEntry + printed_entry(1))),
    case_name);

// A fault in a record passed over by -F is a fault all the same: the run
// stops there and resumes, once it is mended, from the first label asked.
INSTANTIATE_TEST_SUITE_P(
    Faults, RunCaseTest,
    ::testing::Values(RunCase{
        .name = "AnUnterminatedQuoteBeforeTheFirstLabel",
        .program = Program::Stikmerge,
        .args = {"-F3", "-L1", "-C8", "-B0", "t.lbl", "d.csv"},
        .files = {{"t.lbl", "{Name}\n"}, {"d.csv", "Name\nAda\n\"Ben\nCy\n"}},
        .out = "",
        .err = " d.csv line 3: the quote that opens field 1 is never closed\r\n",
        .log = parameters_entry(1, 8, 0) + " First label 3\r\n" +
               " d.csv line 3: the quote that opens field 1 is never closed\r\n" + resume_entry(3) + printed_entry(0),
        .status = 1}),
    case_name);

#ifndef _WIN32
const std::string kLongPath = repeat(300, "./") + "d.csv";

INSTANTIATE_TEST_SUITE_P(
    FaultsOnPosix, RunCaseTest,
    ::testing::Values(
        // A message is one line of at most 512 bytes: a long name is cut.
        RunCase{.name = "AMessageOfALongPath",
                .program = Program::Stikmerge,
                .args = {"t.lbl", kLongPath},
                .files = {{"t.lbl", "{Nmae}\n"}, {"d.csv", "Name\nAda\n"}},
                .out = "",
                .err = " t.lbl line 1: no field {Nmae} in " + repeat(239, "./") + "\r\n",
                .log = parameters_entry(8, 40, 1) + " t.lbl line 1: no field {Nmae} in " + repeat(239, "./") + "\r\n" +
                       printed_entry(0),
                .status = 1},
        RunCase{.name = "ATemplateThatCannotBeRead",
                .program = Program::Stikmerge,
                .args = {"/proc/self/mem", "d.csv"},
                .files = {{"d.csv", "Name\nAda\n"}},
                .out = "",
                .err = " Cannot read /proc/self/mem\r\n",
                .log = parameters_entry(8, 40, 1) + read_error_entry("/proc/self/mem") + printed_entry(0),
                .status = 1},
        // Empty labels print nothing, so they went out whole even when
        // nothing reached the closed output: the labels to print again
        // begin with the third.
        RunCase{.name = "EmptyLabelsBeforeTheFirstByteOfALostOutput",
                .program = Program::Stikmerge,
                .args = {"-L2", "-C10", "-B0", "t.lbl", "d.csv"},
                .files = {{"t.lbl", "{Name}\n  {Town}\n"}, {"d.csv", "Name,Town\n,\n,\nAda,Leeds\nBen,York\n"}},
                .out = "",
                .err = "",
                .log = parameters_entry(2, 10, 0) + label_heading(1, 2) + kEmptyLabelEntry + label_heading(2, 3) +
                       kEmptyLabelEntry + kOutputLostEntry + resume_entry(3) + printed_entry(0),
                .status = 255,
                .output = Output::Closed}),
    case_name);

// As stiklist's: the output goes out in blocks of 256 KiB, and the records
// stop at the label whose copy first finds the output lost.  Each label
// here is a row cut to 80 columns and 119 blank lines, 320 bytes: 819 fill
// 262,080 bytes of the first block, and the 820th, which no longer fits,
// sends it to a closed output.  The log holds the entries of the 820
// labels laid out, and none of them went out.
TEST(StikmergeLostOutputTest, TheLogStopsWhereTheOutputWasLost) {
  std::string data = "Line\n";
  std::string log = parameters_entry(1, 80, 119);
  for (int i = 1; i <= 30000; ++i) {
    std::string line = "Label " + std::to_string(i) + " ";
    line += std::string(90 - line.size(), 'x');
    data += line + "\n";
    if (i <= 820) log += label_heading(i, i + 1) + truncation_entry(line + "\n");
  }
  log += kOutputLostEntry + resume_entry(1) + printed_entry(0);
  Scratch scratch;
  scratch.write("t.lbl", "{Line}\n");
  scratch.write("d.csv", data);
  RunResult result = run_program(path_of(Program::Stikmerge), {"-L1", "-C80", "-B119", "t.lbl", "d.csv"},
                                 scratch.dir(), with_output(Output::Closed));
  EXPECT_TRUE(scratch.read("stikmerge.log") == log)
      << scratch.read("stikmerge.log").value_or("").size() << " bytes logged, " << log.size() << " expected";
  EXPECT_EQ(result.err, summary_of(log, "stikmerge.log"));
  EXPECT_EQ(result.status, 255);
}
#endif

}  // namespace
