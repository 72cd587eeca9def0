// The built list printers with the options that say which labels, how many
// copies and what number: a range of labels (-F, -T), copies per record
// (stikmerge -Q), the label's number in a template ({#}) and on the stock
// (-K).  Where it can, a case is checked against stiklist printing, with
// no such option, a label file that holds what the case must print, so that
// labels side by side (-A2) are checked as stiklist lays them out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tests/run_program.h"
#include "tests/support/texts.h"

namespace {

std::string stiklist() { return program_path("STIKLIST", STIKLIST_BUILT); }
std::string stikmerge() { return program_path("STIKMERGE", STIKMERGE_BUILT); }

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::string first_entry(long long label) { return " First label " + std::to_string(label) + "\r\n"; }
std::string last_entry(long long label) { return " Last label " + std::to_string(label) + "\r\n"; }
const std::string kNoRoomEntry = " No room for the label number\r\n";

// What stiklist prints for the label file list with args, as the standard
// a case's output is held to.
std::string listed(const std::vector<std::string>& args, const std::string& list) {
  Scratch scratch;
  scratch.write("expected.lbl", list);
  RunResult result = run_program(stiklist(), with(args, {"expected.lbl"}), scratch.dir());
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

// The ways labels lie on the stock that every case is run with.
const std::vector<std::vector<std::string>> kAcross{{}, {"-A2", "-G1"}};

// ---------------------------------------------------------------------------
// stiklist: a range of labels

// Six labels of a list, the second of two rows and the fifth with a
// comment before it, so that labels and lines are not counted alike.
const std::vector<std::string> kSix{"One\n", "Two\n  2\n", "Three\n", "Four\n", "; five\nFive\n", "Six\n"};

std::string list_of(const std::vector<std::string>& labels, std::size_t from, std::size_t to) {
  std::string list;
  for (std::size_t n = from; n <= to && n <= labels.size(); ++n) list += labels[n - 1];
  return list;
}

struct RangeCase {
  std::string name;
  std::vector<std::string> args;  // -F and -T as the case gives them
  std::size_t from;
  std::size_t to;
  std::string log;  // the entries between the parameters and the count
  int copies = 1;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class ListRangeTest : public ::testing::TestWithParam<RangeCase> {};

// The labels from -F to -T are printed, as stiklist prints a list of them
// alone; the count counts copies; the log says the range.
TEST_P(ListRangeTest, PrintsTheLabelsOfTheRange) {
  const RangeCase& c = GetParam();
  const std::vector<std::string> geometry{"-L2", "-C8", "-B1", "-N" + std::to_string(c.copies)};
  for (const std::vector<std::string>& across : kAcross) {
    Scratch scratch;
    scratch.write("list.lbl", list_of(kSix, 1, kSix.size()));
    RunResult result = run_program(stiklist(), with(with(geometry, across), with(c.args, {"list.lbl"})), scratch.dir());
    std::string where = across.empty() ? "one across" : "two across";
    EXPECT_EQ(result.out, listed(with(geometry, across), list_of(kSix, c.from, c.to))) << where;
    EXPECT_EQ(result.err, "") << where;
    EXPECT_EQ(result.status, 0) << where;
    std::size_t printed = c.to >= c.from ? (std::min(c.to, kSix.size()) - c.from + 1) * c.copies : 0;
    EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(2, 8, 1) + c.log + printed_entry(printed)) << where;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ListRangeTest,
    ::testing::Values(RangeCase{"FirstAlone", {"-T1"}, 1, 1, last_entry(1)},
                      RangeCase{"AtTheStart", {"-F1", "-T3"}, 1, 3, first_entry(1) + last_entry(3)},
                      RangeCase{"OneInTheMiddle", {"-F3", "-T3"}, 3, 3, first_entry(3) + last_entry(3)},
                      RangeCase{"InTheMiddle", {"-F2", "-T5"}, 2, 5, first_entry(2) + last_entry(5)},
                      RangeCase{"AtTheEnd", {"-F5", "-T6"}, 5, 6, first_entry(5) + last_entry(6)},
                      RangeCase{"LastAlone", {"-F6", "-T6"}, 6, 6, first_entry(6) + last_entry(6)},
                      RangeCase{"PastTheEnd", {"-F4", "-T7"}, 4, 6, first_entry(4) + last_entry(7)},
                      RangeCase{"FarPastTheEnd", {"-T2147483647"}, 1, 6, last_entry(2147483647)},
                      RangeCase{"BeginningPastTheEnd", {"-F7", "-T9"}, 7, 6, first_entry(7) + last_entry(9)},
                      RangeCase{"CopiesOfEach", {"-F2", "-T3"}, 2, 3, first_entry(2) + last_entry(3), 3},
                      RangeCase{"InLowerCase", {"-f2", "-t2"}, 2, 2, first_entry(2) + last_entry(2)}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

// A last label before the first, or -K with a number, is a bad command
// line: the usage text and the reason, status 1, and no log is touched.
TEST(NumbersCommandLineTest, RefusedCombinationsSayWhy) {
  struct Refusal {
    std::string program;
    std::vector<std::string> args;
    std::string reason;  // the line after the usage text, or none
  };
  const Refusal refusals[] = {
      {stiklist(), {"-F5", "-T4", "list.lbl"}, " Last Label is Before First Label\r\n"},
      {stiklist(), {"-T0", "list.lbl"}, " Last Label is Before First Label\r\n"},
      {stiklist(), {"-T-3", "list.lbl"}, " Last Label is Before First Label\r\n"},
      {stiklist(), {"-F2147483647", "-T2147483646", "list.lbl"}, " Last Label is Before First Label\r\n"},
      {stiklist(), {"-K1", "list.lbl"}, " -K takes no number\r\n"},
      {stiklist(), {"-Qqty", "list.lbl"}, ""},  // stiklist has no -Q
      {stikmerge(), {"-F3", "-T2", "t.lbl", "d.csv"}, " Last Label is Before First Label\r\n"},
      {stikmerge(), {"-Kx", "t.lbl", "d.csv"}, " -K takes no number\r\n"},
      {stikmerge(), {"-Q", "t.lbl", "d.csv"}, " -Q needs the name of a field\r\n"},
  };
  for (const Refusal& r : refusals) {
    Scratch scratch;
    scratch.write("list.lbl", "One\n");
    scratch.write("t.lbl", "{Name}\n");
    scratch.write("d.csv", "Name\nAda\n");
    RunResult result = run_program(r.program, r.args, scratch.dir());
    EXPECT_EQ(result.status, 1) << r.args[0];
    EXPECT_EQ(result.out, "") << r.args[0];
    EXPECT_TRUE(result.err.starts_with(" Syntax: ")) << r.args[0];
    EXPECT_TRUE(result.err.ends_with("   Maximum values are L=20, C=80, A=8\r\n" + r.reason)) << r.args[0];
    EXPECT_FALSE(scratch.read("stiklist.log").has_value()) << r.args[0];
    EXPECT_FALSE(scratch.read("stikmerge.log").has_value()) << r.args[0];
  }
}

#ifndef _WIN32
// A list of any length is read no further than -T needs: the list is a
// FIFO whose writer gives ten labels and the start of the eleventh, which
// ends the tenth, and then holds the FIFO open without a word more.  A run
// that reads on would wait for the writer, which lets go only after the
// test has given up on it.
TEST(NumbersReadingTest, StiklistReadsNoFurtherThanTheLastLabel) {
  Scratch scratch;
  std::string fifo = scratch.path("list.lbl");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string labels;
  for (int n = 1; n <= 11; ++n) labels += "L" + std::to_string(n) + "\n";
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  bool gave_up = false;
  std::thread writer([&] {
    int fd = open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    EXPECT_EQ(write(fd, labels.data(), labels.size()), static_cast<ssize_t>(labels.size()));
    gave_up = finished.wait_for(std::chrono::seconds(60)) == std::future_status::timeout;
    close(fd);
  });
  RunResult result = run_program(stiklist(), {"-L1", "-C4", "-B0", "-F9", "-T10", "list.lbl"}, scratch.dir());
  done.set_value();
  // A run that never opened the FIFO leaves the writer waiting for a
  // reader: this one lets it go.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  writer.join();
  if (reader >= 0) close(reader);
  EXPECT_FALSE(gave_up) << "stiklist read past the tenth label";
  EXPECT_EQ(result.out, crlf("L9\nL10\n"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(1, 4, 0) + first_entry(9) + last_entry(10) + printed_entry(2));
}
#endif

// A CSV file is read no further than -T's record: what lies after it, a
// record with more fields than the header, a copies field that is no
// number, a quote never closed, is never seen, and the run is good.
TEST(NumbersReadingTest, StikmergeReadsNoFurtherThanTheLastRecord) {
  for (std::string after : {"Cy,1,extra\n", "Cy,lots\n", "\"Cy,1\n", "Cy,-1\n"}) {
    Scratch scratch;
    scratch.write("t.lbl", "{Name}\n");
    scratch.write("d.csv", "Name,Qty\nAda,1\nBen,2\n" + after);
    RunResult result = run_program(stikmerge(), {"-L1", "-C5", "-B0", "-T2", "-QQty", "t.lbl", "d.csv"}, scratch.dir());
    EXPECT_EQ(result.out, crlf("Ada\nBen\nBen\n")) << after;
    EXPECT_EQ(result.err, "") << after;
    EXPECT_EQ(result.status, 0) << after;
    EXPECT_EQ(scratch.read("stikmerge.log"), parameters_entry(1, 5, 0) + last_entry(2) + printed_entry(3)) << after;
  }
}

// ---------------------------------------------------------------------------
// -K: the label's number on the stock

// A row laid out as the manual says: k characters get (C - k - 2) / 2
// spaces before them; a row as wide as the label or wider is cut to it.
std::string centred(const std::string& row, std::size_t columns) {
  if (row.size() >= columns) return row.substr(0, columns);
  std::size_t indent = row.size() + 1 < columns ? (columns - row.size() - 2) / 2 : 0;
  return std::string(indent, ' ') + row;
}

// The label file that prints the laid-out rows as they stand: each a
// verbatim row.
std::string verbatim_label(const std::vector<std::string>& rows) {
  std::string label;
  for (std::size_t r = 0; r < rows.size(); ++r) label += (r == 0 ? "\"" : "  \"") + rows[r] + "\n";
  return label;
}

// Labels of two rows whose bottom rows are every width from none to the
// label's 12 columns, numbered from 1 to 13: where the row leaves room for
// the number and a blank before it, the number ends the row at the label's
// right edge; elsewhere the label is as it was laid out and the log says
// so.  The numbers are the file's, whatever -F begins with.
TEST(NumbersOnTheStockTest, BottomRowsOfEveryWidthUpToTheLabel) {
  const std::size_t columns = 12;
  const std::string text = "abcdefghijkl";
  std::string list;
  std::vector<std::string> expected_labels;
  std::vector<std::string> entries;  // each label's log entries
  for (std::size_t width = 0; width <= columns; ++width) {
    std::size_t number = width + 1;
    std::string top = "N" + std::to_string(number);
    std::string bottom = text.substr(0, width);
    list += top + "\n" + (width > 0 ? "  " + bottom + "\n" : "");
    std::string laid = centred(bottom, columns);
    std::string digits = std::to_string(number);
    std::string entry;
    if (width == columns) entry += kTruncationHeading + bottom + "\r\n";
    if (laid.size() + 1 + digits.size() <= columns) {
      laid += std::string(columns - laid.size() - digits.size(), ' ') + digits;
    } else {
      entry += kNoRoomEntry;
    }
    expected_labels.push_back(verbatim_label({centred(top, columns), laid}));
    std::string label_entries;  // none at all for a label that is laid out whole
    if (!entry.empty()) {
      label_entries += " Label ";
      label_entries += digits;
      label_entries += ":\r\n";
      label_entries += entry;
    }
    entries.push_back(label_entries);
  }
  struct Range {
    std::vector<std::string> args;
    std::size_t from;
    std::size_t to;
    std::string log;
  };
  for (const Range& range : {Range{{}, 1, 13, ""}, Range{{"-F9", "-T12"}, 9, 12, first_entry(9) + last_entry(12)}}) {
    for (const std::vector<std::string>& across : kAcross) {
      Scratch scratch;
      scratch.write("list.lbl", list);
      std::vector<std::string> geometry = with({"-L2", "-C12", "-B1"}, across);
      RunResult result = run_program(stiklist(), with(with(geometry, range.args), {"-K", "list.lbl"}), scratch.dir());
      std::string expected_list;
      std::string log = range.log;
      for (std::size_t n = range.from; n <= range.to; ++n) {
        expected_list += expected_labels[n - 1];
        log += entries[n - 1];
      }
      std::string where = (across.empty() ? "one across from " : "two across from ") + std::to_string(range.from);
      EXPECT_EQ(result.out, listed(geometry, expected_list)) << where;
      EXPECT_EQ(result.status, 0) << where;
      EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(2, 12, 1) + log + printed_entry(range.to - range.from + 1))
          << where;
    }
  }
}

// ---------------------------------------------------------------------------
// stikmerge: copies per record, {#}, and the range and -K over records

struct MergeCase {
  std::string name;
  std::vector<std::string> args;  // after -L3 -C16 -B1
  std::string template_file;
  std::string csv;
  std::string expected;  // a label file of what is printed, in order
  std::string log;       // the entries between the parameters and the count
  long long printed;
  std::string err{};
  int status = 0;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeNumbersTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeNumbersTest, PrintsWhatTheRecordsAskFor) {
  const MergeCase& c = GetParam();
  for (const std::vector<std::string>& across : kAcross) {
    Scratch scratch;
    scratch.write("t.lbl", c.template_file);
    scratch.write("d.csv", c.csv);
    std::vector<std::string> geometry = with({"-L3", "-C16", "-B1"}, across);
    RunResult result = run_program(stikmerge(), with(with(geometry, c.args), {"t.lbl", "d.csv"}), scratch.dir());
    std::string where = across.empty() ? "one across" : "two across";
    EXPECT_EQ(result.out, listed(geometry, c.expected)) << where;
    std::string log = parameters_entry(3, 16, 1) + c.log + printed_entry(c.printed);
    EXPECT_EQ(result.err, c.err + summary_of(log, "stikmerge.log")) << where;
    EXPECT_EQ(result.status, c.status) << where;
    EXPECT_EQ(scratch.read("stikmerge.log"), log) << where;
  }
}

std::string heading(long long label, long long line) {
  return " Label " + std::to_string(label) + ", line " + std::to_string(line) + ":\r\n";
}

const std::string kOrders =
    "Name,Qty,Town\n"
    "Ada,2,Leeds\n"
    "Ben,0,York\n"
    "Cy,,Hull\n"
    "Dee, 3 ,Ely\n"
    "Eve,1,Bath\n";
const std::string kNameTown = "{Name}\n  {Town}\n";

INSTANTIATE_TEST_SUITE_P(
    Records, MergeNumbersTest,
    ::testing::Values(
        // Copies from 0 to several; an empty field takes -N's; 0 is logged.
        MergeCase{"CopiesPerRecord",
                  {"-QQty"},
                  kNameTown,
                  kOrders,
                  "Ada\n Leeds\nAda\n Leeds\nCy\n Hull\nDee\n Ely\nDee\n Ely\nDee\n Ely\nEve\n Bath\n",
                  heading(2, 3) + " {Qty} is 0: no label printed\r\n",
                  7},
        MergeCase{"EmptyCopiesTakeN",
                  {"-qqty", "-N4"},
                  kNameTown,
                  "Name,Qty,Town\nAda,,Leeds\nBen,1,York\n",
                  "Ada\n Leeds\nAda\n Leeds\nAda\n Leeds\nAda\n Leeds\nBen\n York\n",
                  "",
                  5},
        // -F and -T count records, whatever copies they ask for.
        MergeCase{"CopiesInARange",
                  {"-Q qty ", "-F2", "-T4"},
                  kNameTown,
                  kOrders,
                  "Cy\n Hull\nDee\n Ely\nDee\n Ely\nDee\n Ely\n",
                  first_entry(2) + last_entry(4) + heading(2, 3) + " {qty} is 0: no label printed\r\n",
                  4},
        MergeCase{"ARangePastTheEnd", {"-F5", "-T40"}, kNameTown, kOrders, "Eve\n Bath\n", first_entry(5) + last_entry(40), 1},
        // A value that is no number of copies stops the run at its record,
        // which the log says to resume from.
        MergeCase{"ABadCopiesValue",
                  {"-QQty"},
                  kNameTown,
                  "Name,Qty,Town\nAda,1,Leeds\n\"Ben\nBenson\",2x,York\nCy,1,Hull\n",
                  "Ada\n Leeds\n",
                  " d.csv line 3: {Qty} is not a number of copies from 0 to 32767\r\n" + resume_entry(2),
                  1,
                  " d.csv line 3: {Qty} is not a number of copies from 0 to 32767\r\n",
                  1},
        MergeCase{"TooManyCopies",
                  {"-QQty", "-F2"},
                  kNameTown,
                  "Name,Qty,Town\nAda,1,Leeds\nBen,1,York\nCy,32768,Hull\n",
                  "Ben\n York\n",
                  first_entry(2) + " d.csv line 4: {Qty} is not a number of copies from 0 to 32767\r\n" +
                      resume_entry(3),
                  1,
                  " d.csv line 4: {Qty} is not a number of copies from 0 to 32767\r\n",
                  1},
        MergeCase{"NegativeCopies",
                  {"-QQty"},
                  kNameTown,
                  "Name,Qty,Town\nAda,-1,Leeds\n",
                  "",
                  " d.csv line 2: {Qty} is not a number of copies from 0 to 32767\r\n" + resume_entry(1),
                  0,
                  " d.csv line 2: {Qty} is not a number of copies from 0 to 32767\r\n",
                  1},
        MergeCase{"AnUnknownCopiesField",
                  {"-QQuantity"},
                  kNameTown,
                  kOrders,
                  "",
                  " -QQuantity: no field {Quantity} in d.csv\r\n",
                  0,
                  " -QQuantity: no field {Quantity} in d.csv\r\n",
                  1},
        // {#} is the record's number, the file's whatever -F begins with;
        // {#3} is padded; a header field named # is no matter; a row of a
        // number and text alone is never dropped.
        MergeCase{"TheLabelsNumberWithF",
                  {"-F4"},
                  "{Name} {#}\n  {#3}/{#}\n  - {#} -\n",
                  "Name,#\nAda,x\nBen,y\nCy,z\nDee,w\nEve,v\n",
                  "Dee 4\n 004/4\n - 4 -\nEve 5\n 005/5\n - 5 -\n",
                  first_entry(4),
                  2},
        MergeCase{"PaddedNumbersAndCopies",
                  {"-QQty", "-T4"},
                  "No. {#5}\n  {Name}\n",
                  kOrders,
                  "No. 00001\n Ada\nNo. 00001\n Ada\nNo. 00003\n Cy\nNo. 00004\n Dee\nNo. 00004\n Dee\nNo. 00004\n Dee\n",
                  last_entry(4) + heading(2, 3) + " {Qty} is 0: no label printed\r\n",
                  6},
        MergeCase{"ANumberAloneKeepsItsRow",
                  {},
                  "{Name}\n  {Town}{#}\n  {Town}\n",
                  "Name,Town\nAda,\nBen,York\n",
                  "Ada\n 1\nBen\n York2\n York\n",
                  "",
                  2},
        // -K over records: each copy numbered with its record's number.
        MergeCase{"NumberedOnTheStock",
                  {"-K", "-QQty", "-F3"},
                  "{Name}\n  {Town}\n",
                  kOrders,
                  "Cy\n Hull\n \"               3\n"
                  "Dee\n Ely\n \"               4\nDee\n Ely\n \"               4\nDee\n Ely\n \"               4\n"
                  "Eve\n Bath\n \"               5\n",
                  first_entry(3),
                  5},
        MergeCase{"NoRoomForTheNumber",
                  {"-K", "-F2", "-T3"},
                  "{Name}\n  {Town}\n  {Name}{Name}{Name}{Name}\n",
                  "Name,Town\nAda,Leeds\nBenn,York\nCy,Hull\n",
                  "Benn\n York\n \"BennBennBennBenn\nCy\n Hull\n \"   CyCyCyCy    3\n",
                  first_entry(2) + last_entry(3) + heading(2, 3) + kTruncationHeading + "BennBennBennBenn\r\n" +
                      kNoRoomEntry,
                  2}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

}  // namespace
