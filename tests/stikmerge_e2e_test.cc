// The built stikmerge, checked against what defines it: its output for a
// template and a CSV file is stiklist's for a label file whose labels are
// the template filled from each record, wherever such a label file can be
// written, with the same options; and its log is stiklist's, each label's
// heading naming its record's line in the CSV file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/support/iconv.h"
#include "tests/support/texts.h"

namespace {

using namespace std::string_literals;

std::string stikmerge() { return program_path("STIKMERGE", STIKMERGE_BUILT); }
std::string stiklist() { return program_path("STIKLIST", STIKLIST_BUILT); }

std::string usage(const std::string& name) {
  return list_usage(" Syntax: " + name +
                        " [-L#] [-C#] [-B#] [-N#] [-F#] [-E#] [-I#] [-A#] [-G#] [-T#] [-K] [-P] [-QName] template.lbl data.csv\n" +
                        "   Prints a label for each record of data.csv, the template's fields\n"
                        "   {Name} filled from the record's, by the names its first line gives.\n",
                    "     -QName is the field that gives each record's copies\n");
}

std::string label_heading(long long label, long long line) {
  return " Label " + std::to_string(label) + ", line " + std::to_string(line) + ":\r\n";
}

using Record = std::vector<std::string>;

// A CSV field as a spreadsheet writes it: quoted when it holds the
// separator, a quote or a line break.
std::string csv_field(const std::string& field, char separator) {
  if (field.find_first_of(std::string(1, separator) + "\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) quoted += c == '"' ? "\"\"" : std::string(1, c);
  return quoted + "\"";
}

std::string csv_of(const std::vector<Record>& records, char separator, const std::string& line_end) {
  std::string csv;
  for (const Record& record : records) {
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i > 0) csv += separator;
      csv += csv_field(record[i], separator);
    }
    csv += line_end;
  }
  return csv;
}

// The log with its headings as stiklist writes them: the label's number
// alone.
std::string without_lines(const std::string& log) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t heading = log.find(" Label "); heading != std::string::npos; heading = log.find(" Label ", at)) {
    std::size_t comma = log.find(", line ", heading);
    std::size_t colon = log.find(":\r\n", heading);
    std::size_t line_end = log.find("\r\n", heading);
    if (comma == std::string::npos || colon == std::string::npos || comma > colon || colon > line_end) {
      out += log.substr(at, heading + 1 - at);
      at = heading + 1;
      continue;
    }
    out += log.substr(at, comma - at);
    at = colon;
  }
  return out + log.substr(at);
}

struct RuleCase {
  std::string name;
  std::vector<std::string> args;
  std::vector<std::string> rows;  // the template's rows
  std::vector<Record> records;    // the header first
  // The label file of the records, each the template filled from it by
  // hand: its first row starting the label, the others indented, the rows
  // that are dropped left out.
  std::string list;
  char separator = ',';
  std::string line_end = "\r\n";
  std::string before{};  // what the CSV file begins with: a byte order mark
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class StikmergeRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(StikmergeRuleTest, PrintsWhatStiklistPrintsForTheFilledRecords) {
  const RuleCase& c = GetParam();
  Scratch scratch;
  std::string template_file;
  for (std::size_t i = 0; i < c.rows.size(); ++i) template_file += (i == 0 ? "" : "  ") + c.rows[i] + "\n";
  scratch.write("template.lbl", template_file);
  scratch.write("data.csv", c.before + csv_of(c.records, c.separator, c.line_end));
  scratch.write("list.lbl", c.list);
  std::vector<std::string> list_args = c.args;
  list_args.push_back("list.lbl");
  RunResult listed = run_program(stiklist(), list_args, scratch.dir());
  ASSERT_EQ(listed.status, 0);
  std::string list_log = scratch.read("stiklist.log").value_or("");
  std::vector<std::string> merge_args = c.args;
  merge_args.insert(merge_args.end(), {"template.lbl", "data.csv"});
  RunResult merged = run_program(stikmerge(), merge_args, scratch.dir());
  EXPECT_EQ(merged.out, listed.out);
  // A data file that begins with a byte order mark is UTF-8, and the log
  // says so where stiklist's would of its label file.
  if (!c.before.empty()) {
    list_log.insert(list_log.find("\r\n") + 2,
                    " The data file looks like UTF-8: give -E# with the printer's code page\r\n");
  }
  EXPECT_EQ(without_lines(scratch.read("stikmerge.log").value_or("")), list_log);
  // The summary of the log is stiklist's, naming stikmerge's log.
  std::string summary = listed.err;
  if (std::size_t at = summary.find("stiklist.log"); at != std::string::npos) summary.replace(at, 8, "stikmerge");
  EXPECT_EQ(merged.err, summary);
  EXPECT_EQ(merged.status, 0);
}

const Record kHeader{"Name", "Company", "Street", "City", "State", "Zip"};
const std::vector<std::string> kAddress{"{Name}", "{Company}", "{Street}", "{City}, {State} {Zip}"};

std::vector<Record> many_records(int count) {
  std::vector<Record> records{kHeader};
  for (int i = 0; i < count; ++i) {
    records.push_back({"Resident " + std::to_string(i), i % 3 == 0 ? "Acme Ltd" : "",
                       std::to_string(i % 97) + " Harbour View", "Portsmouth", i % 2 == 0 ? "" : "HA",
                       "PO1 " + std::to_string(i % 9) + "AA"});
  }
  return records;
}

// The labels of many_records(count) through kAddress: a company every third
// record, and a state every second, the city row keeping its ", " and " ".
std::string many_labels(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    list += "Resident " + std::to_string(i) + "\n";
    if (i % 3 == 0) list += "  Acme Ltd\n";
    list += "  " + std::to_string(i % 97) + " Harbour View\n";
    list += std::string("  Portsmouth, ") + (i % 2 == 0 ? "" : "HA") + " PO1 " + std::to_string(i % 9) + "AA\n";
  }
  return list;
}

INSTANTIATE_TEST_SUITE_P(
    CsvFiles, StikmergeRuleTest,
    ::testing::Values(
        RuleCase{"QuotedCommasAndDoubledQuotes",
                 {"-L4", "-C30"},
                 kAddress,
                 {kHeader,
                  {"Ada Fairweather", "", "Flat 3, 47 Hauptstrasse", "Portwenn", "CO", "PL29 3RE"},
                  {"Ben \"The Bolt\" Okafor", "Acme Ltd", "12 Quay Street", "Leeds", "", "LS1 1AA"}},
                 "Ada Fairweather\n  Flat 3, 47 Hauptstrasse\n  Portwenn, CO PL29 3RE\n"
                 "Ben \"The Bolt\" Okafor\n  Acme Ltd\n  12 Quay Street\n  Leeds,  LS1 1AA\n"},
        RuleCase{"LineBreaksInFields",
                 {"-L3", "-C30", "-B0"},
                 {"{Name}", "{Street}"},
                 {{"Name", "Street"}, {"Ada", "Flat 3\r\n47 High Street"}, {"Ben", "12\nQuay"}},
                 "Ada\n  Flat 3 47 High Street\nBen\n  12 Quay\n"},
        RuleCase{"SemicolonsAndLfLines",
                 {"-L3", "-C24"},
                 {"{Name}", "{Street}", "{City}"},
                 {{"Name", "Street", "City"}, {"M\xFCller", "Hauptstra\xDF" "e 1", "K\xF6ln"}, {"Lund", "Storgatan; 2", "Malm\xF6"}},
                 "M\xFCller\n  Hauptstra\xDF" "e 1\n  K\xF6ln\nLund\n  Storgatan; 2\n  Malm\xF6\n",
                 ';',
                 "\n"},
        RuleCase{"TabsAndAByteOrderMark",
                 {"-L2", "-C20", "-B2"},
                 {"{name}", "{CITY}"},
                 {{"Name", "City"}, {"Ada", "Leeds"}, {"Ben, Jr", "York"}},
                 "Ada\n  Leeds\nBen, Jr\n  York\n",
                 '\t',
                 "\r\n",
                 "\xEF\xBB\xBF"},
        // An empty company leaves no blank row, and an empty city, state
        // and zip no lone ", ".
        RuleCase{"EmptyFieldsDropTheirRows",
                 {"-L4", "-C30"},
                 kAddress,
                 {kHeader, {"Ada", "", "1 Road", "", "", ""}, {"Ben", "  ", "", "York", "", ""}, {"Cy", "Co", "", "", "", "Z1"}},
                 "Ada\n  1 Road\nBen\n  York,  \nCy\n  Co\n  ,  Z1\n"},
        RuleCase{"FewerFieldsThanTheHeader",
                 {"-L4", "-C30", "-N2"},
                 kAddress,
                 {kHeader, {"Ada", "Acme"}, {"Ben"}},
                 "Ada\n  Acme\nBen\n"},
        RuleCase{"BracesVerbatimRowsAndCuts",
                 {"-L4", "-C12"},
                 {"{Name} {{ref}}", "\"{Street}", "Tel: {Phone}", "{City} is a long city name"},
                 {{"Name", "Street", "Phone", "City"}, {"Ada", "  Flat 3 ", "", "Leeds"}, {"Ben", "1 Way", "01", "York"}},
                 "Ada {ref}\n  \"  Flat 3 \n  Tel: \n  Leeds is a long city name\n"
                 "Ben {ref}\n  \"1 Way\n  Tel: 01\n  York is a long city name\n"},
        RuleCase{"AcrossAndFirstLabel",
                 {"-L3", "-C20", "-A3", "-G1", "-F2"},
                 kAddress,
                 many_records(8),
                 many_labels(8)},
        RuleCase{"ThousandsOfRecords", {"-L4", "-C30", "-B1"}, kAddress, many_records(5000), many_labels(5000)}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

class StikmergeRunTest : public ::testing::Test {
 protected:
  RunResult run(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return run_program(stikmerge(), args, scratch.dir(), options);
  }
  Scratch scratch;
};

// Every fault names its file and line and the field or record, on standard
// error, and in the log once the log is open; nothing but labels ever goes
// to standard output.
TEST_F(StikmergeRunTest, FaultsSayWhereAndStopTheRun) {
  scratch.write("t.lbl", "{Name}\n  {Town}\n");
  scratch.write("bad.lbl", "; the address\n{Name}\n  {Twon}\n");
  scratch.write("brace.lbl", "{Name\n");
  scratch.write("empty.lbl", "; nothing here\n");
  // A template that names no field would print one label over and over: a
  // template written with [name], or the files named the other way round.
  scratch.write("plain.lbl", "[Name]\n  [Town]\n");
  scratch.write("two.lbl", "{Name}\n  {Town}\nAnother label\n");
  // A template keeps twice the label's most lines, for rows dropped empty;
  // a row keeps what a label file's line keeps.
  std::string tall = "{Name}\n";
  for (int row = 1; row < 41; ++row) tall += "  {Town}\n";
  scratch.write("tall.lbl", tall);
  scratch.write("long.lbl", "{Name}\n  " + std::string(200, 'x') + "\n");
  scratch.write("good.csv", "Name,Town\nAda,Leeds\n");
  scratch.write("nothing.csv", "");
  scratch.write("mixed.csv", "Name;Town,Zip\nAda;Leeds\n");
  scratch.write("quote.csv", "Name,Town\nAda,Leeds\nBen,\"York\nCy,Hull\n");
  struct Fault {
    std::vector<std::string> args;
    std::string err;
    bool logged;
    int status;
  };
  const Fault faults[] = {
      {{}, usage(stikmerge()), false, 0},
      {{"t.lbl"}, usage(stikmerge()), false, 1},
      {{"t.lbl", "good.csv", "more.csv"}, usage(stikmerge()), false, 1},
      {{"-A9", "t.lbl", "good.csv"}, usage(stikmerge()) + " Labels Across must be 1 to 8\r\n", false, 1},
      {{"missing.lbl", "good.csv"}, " Cannot open missing.lbl: No such file or directory\r\n", true, 1},
      {{"t.lbl", "missing.csv"}, " Cannot open missing.csv: No such file or directory\r\n", true, 1},
      {{"bad.lbl", "good.csv"}, " bad.lbl line 3: no field {Twon} in good.csv; the header names: Name, Town\r\n", true,
       1},
      {{"plain.lbl", "good.csv"},
       " plain.lbl names no field: give the CSV file's header names in braces\r\n",
       true,
       1},
      {{"good.csv", "t.lbl"}, " good.csv names no field: give the CSV file's header names in braces\r\n", true, 1},
      {{"two.lbl", "good.csv"}, " two.lbl line 3: a second label (a template is one label)\r\n", true, 1},
      {{"brace.lbl", "good.csv"}, " brace.lbl line 1: a { that no } closes\r\n", true, 1},
      {{"empty.lbl", "good.csv"}, " empty.lbl holds no label\r\n", true, 1},
      {{"tall.lbl", "good.csv"}, " tall.lbl line 41: more rows than a template can hold\r\n", true, 1},
      {{"long.lbl", "good.csv"}, " long.lbl line 2: a row too long for a template\r\n", true, 1},
      {{"t.lbl", "nothing.csv"}, " nothing.csv holds no header\r\n", true, 1},
      {{"t.lbl", "mixed.csv"}, " mixed.csv line 1: the header is separated by more than one of , ; and tab\r\n", true,
       1},
  };
  for (const Fault& f : faults) {
    scratch.write("stikmerge.log", "an older log\n");
    RunResult result = run(f.args);
    EXPECT_EQ(result.err, f.err) << f.args[0];
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, f.status);
    std::string entry = f.err.substr(0, f.err.size() - 2) + "\r\n";
    EXPECT_EQ(scratch.read("stikmerge.log"),
              f.logged ? parameters_entry(8, 40, 1) + entry + printed_entry(0) : "an older log\n");
  }
  // A fault in the data after labels were printed stops the run there: the
  // labels before it are printed, the log names the record and says where
  // to resume.
  RunResult result = run({"-L2", "-C10", "-B0", "t.lbl", "quote.csv"});
  EXPECT_EQ(result.out, crlf("  Ada\n Leeds\n"));
  EXPECT_EQ(result.err, " quote.csv line 3: the quote that opens field 2 is never closed\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(scratch.read("stikmerge.log"),
            parameters_entry(2, 10, 0) + " quote.csv line 3: the quote that opens field 2 is never closed\r\n" +
                resume_entry(2) + printed_entry(1));
}

TEST_F(StikmergeRunTest, ARecordWithMoreFieldsThanTheHeaderStopsTheRunAndFResumesAfterTheFix) {
  scratch.write("t.lbl", "{Name}\n");
  scratch.write("data.csv", "Name,Town\nAda\nBen,York\nCy,extra,town\nDee\n");
  RunResult result = run({"-L1", "-C6", "-B0", "t.lbl", "data.csv"});
  EXPECT_EQ(result.out, "Ada\r\nBen\r\n");
  EXPECT_EQ(result.err, " data.csv line 4: the record of line 4 has more fields than the header\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(scratch.read("stikmerge.log"), parameters_entry(1, 6, 0) + result.err + resume_entry(3) + printed_entry(2));
  scratch.write("data.csv", "Name,Town\nAda\nBen,York\n\"Cy,extra\",town\nDee\n");
  result = run({"-L1", "-C10", "-B0", "-F3", "t.lbl", "data.csv"});
  // (10 - k - 2) / 2 spaces before a row of k characters.
  EXPECT_EQ(result.out, "Cy,extra\r\n  Dee\r\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(scratch.read("stikmerge.log"), parameters_entry(1, 10, 0) + " First label 3\r\n" + printed_entry(2));
}

// Each label's entries are headed by its number and its record's line in
// the data file; a field cut to the limit of its bytes is logged.
TEST_F(StikmergeRunTest, EntriesNameTheRecordsLine) {
  scratch.write("t.lbl", "{Name}\n  {Note}\n");
  scratch.write("data.csv", "Name,Note\nAda,short\n\n\"Ben\nBenson\"," + std::string(300, 'n') + "\n");
  RunResult result = run({"-L2", "-C12", "-B0", "t.lbl", "data.csv"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(scratch.read("stikmerge.log"), parameters_entry(2, 12, 0) + label_heading(2, 4) +
                                               " Field {Note} cut to 255 bytes\r\n" + kTruncationHeading +
                                               std::string(199, 'n') + "...\r\n" + printed_entry(2));
  EXPECT_EQ(result.out, crlf("   Ada\n  short\nBen Benson\n" + std::string(12, 'n') + "\n"));
}

// The template and the data in UTF-8, printed in the printer's code page;
// a field of a character the page lacks prints as its letters, and is
// logged as its row and as it printed.
TEST_F(StikmergeRunTest, ACodePage) {
  scratch.write("t.lbl", "\xEF\xBB\xBF{Name}\n  {Stra\xC3\x9F" "e}\n");
  scratch.write("data.csv", "\xEF\xBB\xBFName,Stra\xC3\x9F" "e\nM\xC3\xBCller,K\xC3\xB6ln \xE2\x82\xAC\n");
  RunResult result = run({"-E850", "-L2", "-C12", "-B0", "t.lbl", "data.csv"});
  EXPECT_EQ(result.out, "  M\x81ller\r\n K\x94ln EUR\r\n");
  EXPECT_EQ(scratch.read("stikmerge.log"),
            parameters_entry(2, 12, 0) + label_heading(1, 2) +
                " Not in code page 850:\r\n    K\xC3\xB6ln U+20AC\r\n Printed as K\xC3\xB6ln EUR\r\n" +
                printed_entry(1));
}

#ifndef _WIN32
TEST_F(StikmergeRunTest, ADataFileThatCannotBeReadIsNoEndOfIt) {
  scratch.write("t.lbl", "{Name}\n");
  RunResult result = run({"t.lbl", "/proc/self/mem"});
  EXPECT_EQ(result.err, " Cannot read /proc/self/mem\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(scratch.read("stikmerge.log"), parameters_entry(8, 40, 1) + " Cannot read /proc/self/mem\r\n" + printed_entry(0));
}

// A fault that stops the run before any label is no reason to hide that
// the log was lost too.
TEST_F(StikmergeRunTest, AFaultWithALogThatCannotBeWrittenEndsWith255) {
  scratch.write("t.lbl", "{Nmae}\n");
  scratch.write("data.csv", "Name\nAda\n");
  std::filesystem::create_symlink("/dev/full", scratch.path("stikmerge.log"));
  RunResult result = run({"t.lbl", "data.csv"});
  EXPECT_EQ(result.err, " t.lbl line 1: no field {Nmae} in data.csv; the header names: Name\r\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, 255);
}
#endif

// Bytes of text as UTF-16 with its byte order mark, either way round.
std::string utf16_file(const std::u16string& text, bool little) {
  std::string bytes;
  for (char16_t unit : u"\uFEFF" + text) {
    char high = static_cast<char>(unit >> 8);
    char low = static_cast<char>(unit & 0xFF);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// A CSV file as a spreadsheet or an editor saves it, and what stikmerge
// makes of it with the template "{Name}" "{City}": the labels, the message,
// the log after its parameter entry, and the status.
struct SavedCase {
  std::string name;
  std::vector<std::string> options;
  std::string data;
  std::string out;
  std::string err;
  std::string log;  // after the parameter entry
  int status;
};

void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.name; }

class StikmergeSavedFileTest : public ::testing::TestWithParam<SavedCase> {};

TEST_P(StikmergeSavedFileTest, PrintsTheRightLabelsOrRefusesBeforeAny) {
  const SavedCase& c = GetParam();
  Scratch scratch;
  scratch.write("t.lbl", "{Name}\n  {City}\n");
  scratch.write("data.csv", c.data);
  std::vector<std::string> args = {"-L2", "-C12", "-B0"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.insert(args.end(), {"t.lbl", "data.csv"});
  RunResult result = run_program(stikmerge(), args, scratch.dir());
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(scratch.read("stikmerge.log"), parameters_entry(2, 12, 0) + c.log);
  EXPECT_EQ(result.status, c.status);
}

const std::string kMuellerIn850 = "  M\x81ller\r\n   K\x94ln\r\n";
const std::string kNotUtf8 =
    " data.csv is not UTF-8: give -I# with the code page it was saved in (-I1252 for most Windows spreadsheets)\r\n";
const std::string kDataHint = " The data file looks like UTF-8: give -E# with the printer's code page\r\n";

// A hundred records of ASCII, and a last one with a letter in Windows-1252:
// a file that prints wrong only at its end is refused all the same.
std::string late_cp1252() {
  std::string file = "Name,City\r\n";
  for (int i = 0; i < 100; ++i) file += "Ada,Leeds\r\n";
  return file + "Z\xFCrich,Bern\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Saved, StikmergeSavedFileTest,
    ::testing::Values(
        SavedCase{"Utf16LittleEndianTabs", {"-E850"}, utf16_file(u"Name\tCity\r\nM\u00FCller\tK\u00F6ln\r\n", true),
                  kMuellerIn850, "", printed_entry(1), 0},
        SavedCase{"Utf16BigEndianTabs", {"-E850"}, utf16_file(u"Name\tCity\r\nM\u00FCller\tK\u00F6ln\r\n", false),
                  kMuellerIn850, "", printed_entry(1), 0},
        // Read without -E, the UTF-16 file is UTF-8 once read, and the log
        // says so.
        SavedCase{"Utf16WithoutE", {}, utf16_file(u"Name\tCity\r\nM\u00FCller\tK\u00F6ln\r\n", true),
                  " M\xC3\xBCller\r\n  K\xC3\xB6ln\r\n", "", kDataHint + printed_entry(1), 0},
        SavedCase{"Cp1252WithI", {"-I1252", "-E850"}, "Name;City\r\nM\xFCller;K\xF6ln\r\n", kMuellerIn850, "",
                  printed_entry(1), 0},
        SavedCase{"Cp850WithI", {"-i850", "-E850"}, "Name;City\r\nM\x81ller;K\x94ln\r\n", kMuellerIn850, "",
                  printed_entry(1), 0},
        SavedCase{"Cp1252WithoutIIsRefused", {"-E850"}, "Name;City\r\nM\xFCller;K\xF6ln\r\n", "", kNotUtf8,
                  kNotUtf8 + printed_entry(0), 1},
        SavedCase{"Cp1252WithoutIIsRefusedBeforeAnyLabel", {"-E850"}, late_cp1252(), "", kNotUtf8,
                  kNotUtf8 + printed_entry(0), 1},
        // Without -E the bytes are printed as they stand, as ever.
        SavedCase{"Cp1252WithoutE", {}, "Name;City\r\nM\xFCller;K\xF6ln\r\n", "  M\xFCller\r\n   K\xF6ln\r\n", "",
                  printed_entry(1), 0},
        SavedCase{"Utf8WithAByteOrderMarkWithoutE", {}, "\xEF\xBB\xBFName,City\nM\xC3\xBCller,K\xC3\xB6ln\n",
                  " M\xC3\xBCller\r\n  K\xC3\xB6ln\r\n", "", kDataHint + printed_entry(1), 0},
        SavedCase{"Utf8WithoutAByteOrderMarkWithoutE", {}, "Name,City\nM\xC3\xBCller,K\xC3\xB6ln\n",
                  " M\xC3\xBCller\r\n  K\xC3\xB6ln\r\n", "", kDataHint + printed_entry(1), 0},
        SavedCase{"ExcelSeparatorLine", {}, "sep=;\r\nName;City\r\nAda;Leeds, West\r\n",
                  "   Ada\r\nLeeds, West\r\n", "", printed_entry(1), 0},
        SavedCase{"ExcelSeparatorLineTab", {}, "sep=\t\r\nName\tCity\r\nAda\tLeeds; West\r\n",
                  "   Ada\r\nLeeds; West\r\n", "", printed_entry(1), 0},
        SavedCase{"CtrlZAtTheEnd", {}, "Name,City\r\nAda,Leeds\r\n\x1A", "   Ada\r\n  Leeds\r\n", "",
                  printed_entry(1), 0}),
    [](const ::testing::TestParamInfo<SavedCase>& info) { return info.param.name; });

#ifdef STIK_HAVE_ICONV
// The characters of utf8 that iconv can write in its encoding, in UTF-8.
std::string representable(const std::string& utf8, Iconv& iconv) {
  std::string kept;
  for (std::size_t at = 0; at < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[at]);
    std::size_t length = lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::string one = utf8.substr(at, length);
    std::string converted;
    if (iconv.convert(one, converted)) kept += one;
    at += length;
  }
  return kept;
}
#endif

// The same addresses saved in each encoding (by iconv, from their UTF-8)
// print what their UTF-8 prints, label for label and entry for entry.
TEST_F(StikmergeRunTest, EachEncodingPrintsWhatItsUtf8Prints) {
#ifndef STIK_HAVE_ICONV
  GTEST_SKIP() << "no iconv to save the files with";
#else
  const std::string utf8 =
      "Name;City;Note\r\nM\xC3\xBCller & S\xC3\xB8n;K\xC3\xB6ln \xE2\x82\xAC;\xC2\xAB" "caf\xC3\xA9\xC2\xBB\r\n"
      "\xC3\x89mile Zola;Ni\xC3\xA7" "a;\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0;"
      "\xCE\xA9;Stra\xC3\x9F" "e\r\n";
  scratch.write("t.lbl", "{Name}\n  {City}\n  {Note}\n");
  struct Saved {
    const char* iconv_name;
    std::string mark;                  // the byte order mark the file begins with
    std::vector<std::string> options;  // how it is read
  };
  const Saved saved[] = {{"UTF-16LE", "\xFF\xFE", {}}, {"UTF-16BE", "\xFE\xFF", {}}, {"CP1252", "", {"-I1252"}},
                         {"CP850", "", {"-I850"}},       {"CP852", "", {"-I852"}},       {"CP866", "", {"-I866"}}};
  for (const Saved& s : saved) {
    Iconv iconv(s.iconv_name, "UTF-8");
    if (!iconv.ok()) GTEST_SKIP() << "iconv cannot open " << s.iconv_name;
    // Characters the page lacks are left out of the file.
    std::string kept = representable(utf8, iconv);
    std::string bytes;
    ASSERT_TRUE(iconv.convert(kept, bytes)) << s.iconv_name;
    scratch.write("kept.csv", kept);
    scratch.write("saved.csv", s.mark + bytes);
    for (const char* page : {"-E850", "-E1252"}) {
      std::vector<std::string> args = s.options;
      args.insert(args.end(), {page, "-L3", "-C30", "t.lbl", "saved.csv"});
      RunResult got = run(args);
      std::string got_log = scratch.read("stikmerge.log").value_or("");
      RunResult want = run({page, "-L3", "-C30", "t.lbl", "kept.csv"});
      EXPECT_EQ(got.out, want.out) << s.iconv_name << " " << page;
      EXPECT_EQ(got_log, scratch.read("stikmerge.log").value_or("")) << s.iconv_name << " " << page;
      EXPECT_EQ(got.status, 0) << s.iconv_name << " " << page;
      EXPECT_EQ(got.err, want.err) << s.iconv_name << " " << page;
    }
  }
#endif
}

// The template is read in -I's code page too.
TEST_F(StikmergeRunTest, TheTemplateIsReadInTheInputCodePage) {
  scratch.write("t.lbl", "{Name}\n  \"\xAB{Stadt}\xBB\n");
  scratch.write("data.csv", "Name;Stadt\r\nM\xFCller;K\xF6ln\r\n");
  RunResult result = run({"-I1252", "-E850", "-L2", "-C12", "-B0", "t.lbl", "data.csv"});
  EXPECT_EQ(result.out, "  M\x81ller\r\n\xAEK\x94ln\xAF\r\n");
  EXPECT_EQ(result.status, 0);
}

// "-" reads the data from standard input, a file or a pipe; the messages
// and the log name it "standard input".
TEST_F(StikmergeRunTest, DashReadsStandardInput) {
  scratch.write("t.lbl", "{Name}\n  {City}\n");
  scratch.write("typo.lbl", "{Name}\n  {Town}\n");
  const std::string csv = "Name,City\nAda,Leeds\n";
  scratch.write("data.csv", csv);
  RunOptions from_file;
  from_file.stdin_path = scratch.path("data.csv");
  std::vector<RunOptions> inputs = {from_file};
#ifndef _WIN32
  RunOptions from_pipe;
  from_pipe.stdin_piped = true;
  from_pipe.stdin_bytes = csv;
  inputs.push_back(from_pipe);
#endif
  for (const RunOptions& input : inputs) {
    RunResult result = run({"-L2", "-C12", "-B0", "t.lbl", "-"}, input);
    EXPECT_EQ(result.out, "   Ada\r\n  Leeds\r\n");
    EXPECT_EQ(result.status, 0);
    result = run({"typo.lbl", "-"}, input);
    const std::string fault = " typo.lbl line 2: no field {Town} in standard input; the header names: Name, City\r\n";
    EXPECT_EQ(result.err, fault);
    EXPECT_EQ(scratch.read("stikmerge.log"), parameters_entry(8, 40, 1) + fault + printed_entry(0));
    EXPECT_EQ(result.status, 1);
  }
  // A file on standard input is read twice when it is checked; a pipe is
  // looked at as far as it was read ahead.
  scratch.write("latin.csv", "Name,City\nZ\xFCrich,Bern\n");
  from_file.stdin_path = scratch.path("latin.csv");
  RunResult refused = run({"-E850", "t.lbl", "-"}, from_file);
  EXPECT_EQ(refused.err,
            " standard input is not UTF-8: give -I# with the code page it was saved in (-I1252 for most Windows "
            "spreadsheets)\r\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.status, 1);
#ifndef _WIN32
  RunOptions latin_pipe;
  latin_pipe.stdin_piped = true;
  latin_pipe.stdin_bytes = "Name,City\nZ\xFCrich,Bern\n";
  refused = run({"-E850", "t.lbl", "-"}, latin_pipe);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
#endif
}

// A header far wider than a template: the fields it names are found
// wherever they stand, and the others take nothing of a record's 8 KiB.
TEST_F(StikmergeRunTest, AWideHeadersFieldsAreFoundWhereverTheyStand) {
  std::string header;
  std::string record;
  for (int i = 0; i < 200; ++i) {
    header += (i == 0 ? "F" : ",F") + std::to_string(i);
    record += (i == 0 ? "" : ",") + (i == 150 ? std::string("Smith") : std::string(100, 'x'));
  }
  scratch.write("t.lbl", "{F150}\n  {F199}\n");
  scratch.write("data.csv", header + "\n" + record + "\n");
  RunResult result = run({"-L2", "-C12", "-B0", "t.lbl", "data.csv"});
  EXPECT_EQ(result.out, "  Smith\r\n" + std::string(12, 'x') + "\r\n");
  EXPECT_EQ(result.status, 0);
}

// A field the record's 8 KiB cut is logged as that, under its own name; a
// field cut to 255 bytes ends with a whole character.
TEST_F(StikmergeRunTest, CutFieldsAreLoggedUnderTheirNamesAndWhy) {
  // Name, then 32 fields of 250 bytes, each a part of a verbatim row, then
  // Last: 254 + 32 * 250 bytes pass the record's 8192.
  std::string header = "Name";
  std::string record = "\"" + std::string(200, 'n');
  for (int i = 0; i < 100; ++i) record += "\xC3\xA9";
  record += "\"";
  std::string rows;
  for (int i = 0; i < 32; ++i) {
    header += ",A" + std::to_string(i);
    record += "," + std::string(250, 'a');
    if (i % 8 == 0) rows += "  \"";
    rows += "{A" + std::to_string(i) + "}";
    if (i % 8 == 7) rows += "\n";
  }
  header += ",Last";
  record += ",Smith";
  scratch.write("t.lbl", "{Name}\n" + rows + "  {Last}\n");
  scratch.write("data.csv", header + "\n" + record + "\n");
  RunResult result = run({"-E850", "-L6", "-C10", "-B0", "t.lbl", "data.csv"});
  std::string log = scratch.read("stikmerge.log").value_or("");
  // 200 bytes and 27 whole characters of two bytes each.
  EXPECT_NE(log.find(" Field {Name} cut to 254 bytes\r\n"), std::string::npos) << log;
  // 254 + 31 * 250 bytes leave 188 for A31, and none for Last.
  EXPECT_NE(log.find(" Field {A31} cut to 188 bytes: its record passes the 8192 bytes a record keeps\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" Field {Last} cut to 0 bytes: its record passes the 8192 bytes a record keeps\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find(" Field {A30}"), std::string::npos) << log;
  EXPECT_EQ(result.status, 0);
}

// A hundred thousand records, one label each, counted in full.
TEST_F(StikmergeRunTest, AHundredThousandRecords) {
  std::string csv = "Name,Town\n";
  for (int i = 0; i < 100000; ++i) csv += "Resident " + std::to_string(i) + ",Leeds\n";
  scratch.write("t.lbl", "{Name}\n  {Town}\n");
  scratch.write("data.csv", csv);
  RunResult result = run({"-L2", "-C20", "-B1", "t.lbl", "data.csv"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(scratch.read("stikmerge.log"), parameters_entry(2, 20, 1) + printed_entry(100000));
  std::string first = crlf("    Resident 0\n      Leeds\n\n");
  EXPECT_EQ(result.out.compare(0, first.size(), first), 0);
}

}  // namespace
