// The built stiklist, checked against what defines it: for a file whose
// labels are A, B and C, its output is stikrep's output for a file of A
// alone, then of B alone, then of C, with the same options, and its log is
// stikrep's entries for each label in turn, headed by the label's number,
// between one parameter entry and one count entry with the total; except
// that a line longer than 199 characters is one line, and messages go to
// standard error.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/run_program.h"
#include "tests/support/texts.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string stiklist() { return program_path("STIKLIST", STIKLIST_BUILT); }
std::string stikrep() { return program_path("STIKREP", STIKREP_BUILT); }

std::string label_heading(long long number) { return " Label " + std::to_string(number) + ":\r\n"; }

std::string usage(const std::string& name) {
  return list_usage(" Syntax: " + name + " [-L#] [-C#] [-B#] [-N#] [-F#] [-E#] [-I#] [-A#] [-G#] [-T#] [-K] [-P] filename.typ\n");
}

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
  long long number = 0;
  std::string head;
  for (const std::string& label : labels) {
    ++number;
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
    if (!found->second.entries.empty()) expected.log += label_heading(number) + found->second.entries;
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
  std::string err{};  // the summary of the log's entries about labels; a case may leave it out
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
  EXPECT_EQ(result.err, c.err);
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
             parameters_entry(3, 8, 1) + label_heading(1) + truncation_entry("Abcdefghijkl\n") + label_heading(2) +
                 truncation_entry("0123456789abc\n") + label_heading(3) +
                 truncation_entry("\"" + std::string(90, 'v') + "\n") + printed_entry(3),
             " 3 rows cut: see stiklist.log\r\n"},
        Case{"LabelsTallerThanTheLines",
             {"-L2", "-C10"},
             "Tall\n  one\n  two\n  three\nShort\nAlso tall\n a\n b\n c\n d\n",
             crlf("  Tall\n  one\n\n Short\n\n\nAlso tall\n   a\n\n"),
             parameters_entry(2, 10, 1) + label_heading(1) + lines_exceeded_entry({"  Tall\n", "  one\n"}) +
                 label_heading(3) + lines_exceeded_entry({"Also tall\n", "   a\n"}) + printed_entry(3),
             " 2 labels over 2 lines: see stiklist.log\r\n"},
        Case{"NoLinesAtAll",
             {"-L0", "-N2"},
             "A\n b\nB\n",
             "",
             parameters_entry(0, 40, 1) + label_heading(1) + lines_exceeded_entry({}) + kEmptyLabelEntry +
                 kEmptyLabelEntry + label_heading(2) + lines_exceeded_entry({}) + kEmptyLabelEntry + kEmptyLabelEntry +
                 printed_entry(0),
             " 2 labels over 0 lines, 4 empty labels: see stiklist.log\r\n"},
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
        // A line of any length is one line, one row, cut as any over-long
        // row is; the cut is quoted as far as the line was read, its 199
        // characters counted after its blanks, and "..." says that it went
        // on.  A verbatim row keeps 80 characters.
        Case{"LongLinesAreOneRowEach",
             {"-L3", "-C20", "-B0"},
             "First\n  " + std::string(230, 'a') + "\n  tail\nL" + std::string(4999, 'b') + "\n  after\nLast\n  \"" +
                 std::string(300, 'v') + "\n",
             crlf(sp(6) + "First\n" + std::string(20, 'a') + "\n" + sp(7) + "tail\nL" + std::string(19, 'b') + "\n" +
                  sp(6) + "after\n\n" + sp(7) + "Last\n" + std::string(80, 'v') + "\n\n"),
             parameters_entry(3, 20, 0) + label_heading(1) + kTruncationHeading + std::string(199, 'a') + "...\r\n" +
                 label_heading(2) + kTruncationHeading + "L" + std::string(198, 'b') + "...\r\n" + label_heading(3) +
                 kTruncationHeading + "\"" + std::string(198, 'v') + "...\r\n" + printed_entry(3),
             " 3 rows cut: see stiklist.log\r\n"},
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
        // Read as if it had its newline: centred as any row, and the row
        // is a line of its own.
        Case{"ALastLineWithoutNewlineIsCentredAsAnyRow",
             {"-L2", "-C8", "-B0"},
             "A\nB\n  end",
             "  A\r\n\r\n  B\r\n end\r\n",
             parameters_entry(2, 8, 0) + printed_entry(2)}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A label in each code page, of letters that page has: the bytes printed
// are the page's, and the row is centred by its characters.
struct PageCase {
  std::string name;
  std::string page;
  std::string text;     // the label file's line, in UTF-8
  std::string printed;  // the row as printed
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class StiklistCodePageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(StiklistCodePageTest, EveryCharacterIsOneByteOfThePage) {
  const PageCase& c = GetParam();
  Scratch scratch;
  scratch.write("list.lbl", c.text + "\n");
  RunResult result = run_program(stiklist(), {"-E" + c.page, "-L1", "-C20", "-B0", "list.lbl"}, scratch.dir());
  EXPECT_EQ(result.out, c.printed + "\r\n");
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(1, 20, 0) + printed_entry(1));
  EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, StiklistCodePageTest,
    ::testing::Values(
        PageCase{"Cp437", "437", "M\u00FCller Stra\u00DFe", "  M\x81ller Stra\xE1" "e"},
        PageCase{"Cp850", "850", "\u00C5ngstr\u00F6m \u00D8resund", " \x8Fngstr\x94m \x9Dresund"},
        PageCase{"Cp852", "852", "\u0141\u00F3d\u017A Krak\u00F3w", "   \x9D\xA2" "d\xAB Krak\xA2w"},
        PageCase{"Cp858", "858", "Preis 5 \u20AC", "    Preis 5 \xD5"},
        PageCase{"Cp866", "866", "\u041C\u043E\u0441\u043A\u0432\u0430", "      \x8C\xAE\xE1\xAA\xA2\xA0"},
        PageCase{"Cp1252", "1252", "Caf\u00E9 Zo\u00EB \u20AC", "    Caf\xE9 Zo\xEB \x80"}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

// What a UTF-8 address list needs: a byte order mark, labels that begin with
// a letter from beyond ASCII, no-break spaces in front of a row, an accent
// written apart from its letter, characters the page lacks and bytes that
// are not UTF-8 (printed as "?" and logged), and a row cut inside accented
// text.  The log is in UTF-8.
TEST(StiklistCodePageRunTest, AUtf8ListInCodePage850) {
  Scratch scratch;
  const std::string list =
      "\xEF\xBB\xBF" "Ada\n"
      "\u00C9mile Zola\n\u00A0\u00A0rue Cafe\u0301\n"
      "Zeta\n  \u03A9mega \u2260 x\xFF\n"
      "\u00DCberl\u00E4nge \u00FCber alles hinaus\n";
  scratch.write("list.lbl", list);
  RunResult result = run_program(stiklist(), {"-E850", "-L2", "-C20", "-B0", "list.lbl"}, scratch.dir());
  EXPECT_EQ(result.out, std::string("       Ada\r\n\r\n") +
                            "    \x90mile Zola\r\n     rue Caf\x82\r\n"
                            "       Zeta\r\n    ?mega ? x?\r\n"
                            "\x9A" "berl\x84nge \x81" "ber alles\r\n\r\n");
  EXPECT_EQ(scratch.read("stiklist.log"),
            parameters_entry(2, 20, 0) + label_heading(3) + " Not in code page 850:\r\n    U+03A9mega U+2260 x\\xFF\r\n" +
                " Printed as ?mega ? x?\r\n" +
                label_heading(4) + truncation_entry("\u00DCberl\u00E4nge \u00FCber alles hinaus\n") + printed_entry(4));
  EXPECT_EQ(result.status, 0);

  // Read as it stands, the same file prints as it always has, and the log
  // says that it looks like UTF-8.
  RunResult as_it_stands = run_program(stiklist(), {"-L2", "-C20", "-B0", "list.lbl"}, scratch.dir());
  std::string log = scratch.read("stiklist.log").value_or("");
  RunResult with_e0 = run_program(stiklist(), {"-E0", "-L2", "-C20", "-B0", "list.lbl"}, scratch.dir());
  EXPECT_EQ(with_e0.out, as_it_stands.out);
  EXPECT_EQ(scratch.read("stiklist.log"), log);
  const std::string hint = " The label file looks like UTF-8: give -E# with the printer's code page\r\n";
  EXPECT_EQ(log.substr(0, parameters_entry(2, 20, 0).size() + hint.size()), parameters_entry(2, 20, 0) + hint);
  // Without its byte order mark, a line that begins with a letter beyond
  // ASCII says it too; a file of ASCII alone does not.
  scratch.write("plain.lbl", "Ada\n  \u00C9mile\nZola\n");
  run_program(stiklist(), {"plain.lbl"}, scratch.dir());
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(8, 40, 1) + printed_entry(2));
  scratch.write("plain.lbl", "Ada\n\u00C9mile\n");
  run_program(stiklist(), {"plain.lbl"}, scratch.dir());
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(8, 40, 1) + hint + printed_entry(1));
}

// A name the page cannot spell is still delivered: it prints as the
// nearest letters the page has, and the log shows the row as it was read
// and as it printed.  Letters that make a row longer than the label are cut
// as any long row is; a last line without its newline is read as if it
// had one.
TEST(StiklistCodePageRunTest, CharactersThePageLacksPrintAsTheirNearestLetters) {
  Scratch scratch;
  scratch.write("list.lbl", "\u0141ukasz Dvo\u0159\u00E1k\n  \u201CQuay\u201D \u2014 5 \u20AC\u2026\nErd\u0151s\n  \u0416x");
  RunResult result = run_program(stiklist(), {"-E850", "-L2", "-C16", "-B0", "list.lbl"}, scratch.dir());
  EXPECT_EQ(result.out, "Lukasz Dvor\xA0k\r\n\"Quay\" - 5 EUR..\r\n    Erd\x94s\r\n      ?x\r\n");
  EXPECT_EQ(scratch.read("stiklist.log"),
            parameters_entry(2, 16, 0) + label_heading(1) +
                " Not in code page 850:\r\n    U+0141ukasz DvoU+0159\u00E1k\r\n Printed as Lukasz Dvor\u00E1k\r\n" +
                " Not in code page 850:\r\n    U+201CQuayU+201D U+2014 5 U+20ACU+2026\r\n"
                " Printed as \"Quay\" - 5 EUR...\r\n" +
                truncation_entry("\"Quay\" - 5 EUR...\n") + label_heading(2) +
                " Not in code page 850:\r\n    ErdU+0151s\r\n Printed as Erd\u00F6s\r\n" +
                " Not in code page 850:\r\n    U+0416x\r\n Printed as ?x\r\n" + printed_entry(2));
  EXPECT_EQ(result.status, 0);
  // Where the page has no o umlaut, o double acute prints as o, and a
  // acute as a; the Cyrillic page has the Cyrillic letter.
  RunResult cyrillic = run_program(stiklist(), {"-E866", "-L2", "-C16", "-B0", "list.lbl"}, scratch.dir());
  EXPECT_EQ(cyrillic.out, "Lukasz Dvorak\r\n\"Quay\" - 5 EUR..\r\n    Erdos\r\n      \x86x\r\n");
}

TEST(StiklistCodePageRunTest, AnUnknownCodePageIsABadCommandLine) {
  Scratch scratch;
  scratch.write("list.lbl", "A\n");
  for (const char* page : {"-E851", "-E-437", "-E1", "-E66436"}) {
    RunResult result = run_program(stiklist(), {page, "list.lbl"}, scratch.dir());
    EXPECT_EQ(result.err, usage(stiklist()) + " Code pages known: 0, 437, 850, 852, 858, 866, 1252\r\n") << page;
    EXPECT_EQ(result.status, 1);
  }
}

// A label file saved in a code page is read with -I, and one saved as
// UTF-16 by its byte order mark: each prints what its UTF-8 prints.
TEST(StiklistCodePageRunTest, ALabelFileIsReadInTheCodePageItWasSavedIn) {
  Scratch scratch;
  scratch.write("utf8.lbl", "M\xC3\xBCller\n  K\xC3\xB6ln \xC2\xAB" "1\xC2\xBB\n\xC3\x89mile\n  Nice\n");
  scratch.write("cp1252.lbl", "M\xFCller\n  K\xF6ln \xAB" "1\xBB\n\xC9mile\n  Nice\n");
  std::string utf16;
  for (char16_t unit : std::u16string(u"\uFEFFM\u00FCller\r\n  K\u00F6ln \u00AB1\u00BB\r\n\u00C9mile\r\n  Nice")) {
    utf16 += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  }
  scratch.write("utf16.lbl", utf16);
  RunResult want = run_program(stiklist(), {"-E850", "-L2", "-C12", "utf8.lbl"}, scratch.dir());
  ASSERT_EQ(want.out, crlf("  M\x81ller\n K\x94ln \xAE" "1\xAF\n\n  \x90mile\n   Nice\n\n"));
  std::string want_log = scratch.read("stiklist.log").value_or("");
  for (std::vector<std::string> args : {std::vector<std::string>{"-I1252", "cp1252.lbl"},
                                        std::vector<std::string>{"utf16.lbl"}}) {
    args.insert(args.begin(), {"-E850", "-L2", "-C12"});
    RunResult got = run_program(stiklist(), args, scratch.dir());
    EXPECT_EQ(got.out, want.out) << args.back();
    EXPECT_EQ(scratch.read("stiklist.log"), want_log) << args.back();
    EXPECT_EQ(got.status, 0);
  }
  // Without -E, what -I read is printed as UTF-8, and the log says so.
  RunResult raw = run_program(stiklist(), {"-I1252", "-L2", "-C12", "cp1252.lbl"}, scratch.dir());
  RunResult utf8 = run_program(stiklist(), {"-L2", "-C12", "utf8.lbl"}, scratch.dir());
  EXPECT_EQ(raw.out, utf8.out);
  EXPECT_NE(scratch.read("stiklist.log").value_or("").find("looks like UTF-8"), std::string::npos);
}

// A value that cannot mean anything, a negative count or text that is no
// number, is refused as a bad command line: the usage text, the line that
// says which, status 1, and no run (the log is not touched).  A value
// written as a number is kept in 16 bits as before, so 65535 is -1.
TEST(StiklistOptionsTest, ValuesThatCannotMeanAnythingAreRefused) {
  Scratch scratch;
  scratch.write("list.lbl", "A\n b\nB\n");
  scratch.write("stiklist.log", "an older log\n");
  struct Bad {
    std::string option;
    std::string message;
  };
  const Bad bad[] = {
      {"-L-5", " Lines must be a number, 0 or more"},
      {"-L-1", " Lines must be a number, 0 or more"},
      {"-L", " Lines must be a number, 0 or more"},
      {"-L5x", " Lines must be a number, 0 or more"},
      {"-C-1", " Columns must be a number, 0 or more"},
      {"-B-1", " Blanks must be a number, 0 or more"},
      {"-N-1", " Label Count must be a number, 1 or more"},
      {"-N65535", " Label Count must be a number, 1 or more"},
      {"-Nten", " Label Count must be a number, 1 or more"},
      {"-Fx", " First Label must be a number, 1 or more"},
      {"-Ejunk", " Code pages known: 0, 437, 850, 852, 858, 866, 1252"},
      {"-E", " Code pages known: 0, 437, 850, 852, 858, 866, 1252"},
      {"-E850x", " Code pages known: 0, 437, 850, 852, 858, 866, 1252"},
      {"-Ijunk", " Input code pages known: 0, 437, 850, 852, 858, 866, 1252"},
      {"-I851", " Input code pages known: 0, 437, 850, 852, 858, 866, 1252"},
      {"-I-1252", " Input code pages known: 0, 437, 850, 852, 858, 866, 1252"},
      {"-A2x", " Labels Across must be 1 to 8"},
      {"-G", " Gap must be a number, 0 or more"},
  };
  for (const Bad& b : bad) {
    RunResult result = run_program(stiklist(), {b.option, "list.lbl"}, scratch.dir());
    EXPECT_EQ(result.err, usage(stiklist()) + b.message + "\r\n") << b.option;
    EXPECT_EQ(result.out, "") << b.option;
    EXPECT_EQ(result.status, 1) << b.option;
  }
  EXPECT_EQ(scratch.read("stiklist.log"), "an older log\n");
  // The edges that do mean something still run: no lines, no blanks, a
  // sign before a number, a letter in lower case.
  for (const char* good : {"-L0", "-B0", "-c+12", "-E0", "-I0", "-i1252", "-G0"}) {
    EXPECT_EQ(run_program(stiklist(), {good, "list.lbl"}, scratch.dir()).status, 0) << good;
  }
}

// Labels side by side, for stock two or three across: each line of a row
// of labels is their rows side by side, each padded to the label's columns
// and the gap after it, and nothing after the last label with something in
// that line; the blank lines come after each row of labels, and the last row
// is filled out with empty places.
struct AcrossCase {
  std::string name;
  std::vector<std::string> args;
  int labels;  // how many of the five labels below the list holds
  std::string out;
  std::string log;
};

void PrintTo(const AcrossCase& c, std::ostream* os) { *os << c.name; }

class StiklistAcrossTest : public ::testing::TestWithParam<AcrossCase> {};

const std::string kFiveLabels[] = {"One\n  1\n", "Two\n  22\n", "Three\n", "Four\n  4444\n", "Five\n"};

TEST_P(StiklistAcrossTest, RowsOfLabels) {
  const AcrossCase& c = GetParam();
  Scratch scratch;
  std::string list;
  for (int i = 0; i < c.labels; ++i) list += kFiveLabels[i];
  scratch.write("list.lbl", list);
  std::vector<std::string> args = c.args;
  args.push_back("list.lbl");
  RunResult result = run_program(stiklist(), args, scratch.dir());
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(scratch.read("stiklist.log"), c.log);
  EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stock, StiklistAcrossTest,
    ::testing::Values(
        AcrossCase{"TwoAcrossOneLabel", {"-A2", "-L2", "-C6", "-B1"}, 1, crlf("One\n 1\n\n"),
                   parameters_entry(2, 6, 1) + printed_entry(1)},
        AcrossCase{"TwoAcrossTwoLabels", {"-A2", "-L2", "-C6", "-B1"}, 2, crlf("One     Two\n 1       22\n\n"),
                   parameters_entry(2, 6, 1) + printed_entry(2)},
        AcrossCase{"TwoAcrossFiveLabels", {"-A2", "-L2", "-C6", "-B1"}, 5,
                   crlf("One     Two\n 1       22\n\nThree   Four\n        4444\n\nFive\n\n\n"),
                   parameters_entry(2, 6, 1) + printed_entry(5)},
        AcrossCase{"ThreeAcrossOneLabel", {"-A3", "-L2", "-C6", "-B0"}, 1, crlf("One\n 1\n"),
                   parameters_entry(2, 6, 0) + printed_entry(1)},
        AcrossCase{"ThreeAcrossThreeLabels", {"-A3", "-L2", "-C6", "-B0"}, 3,
                   crlf("One     Two     Three\n 1       22\n"), parameters_entry(2, 6, 0) + printed_entry(3)},
        AcrossCase{"ThreeAcrossFourLabels", {"-A3", "-L2", "-C6", "-B0"}, 4,
                   crlf("One     Two     Three\n 1       22\nFour\n4444\n"), parameters_entry(2, 6, 0) + printed_entry(4)},
        AcrossCase{"ThreeAcrossFiveLabels", {"-A3", "-L2", "-C6", "-B0"}, 5,
                   crlf("One     Two     Three\n 1       22\nFour    Five\n4444\n"),
                   parameters_entry(2, 6, 0) + printed_entry(5)},
        // Copies fill the places in order, as the labels do.
        AcrossCase{"CopiesSideBySide", {"-A2", "-N3", "-L2", "-C6", "-G1", "-B0"}, 2,
                   crlf("One    One\n 1      1\nOne    Two\n 1      22\nTwo    Two\n 22     22\n"),
                   parameters_entry(2, 6, 0) + printed_entry(6)},
        AcrossCase{"NoGap", {"-A3", "-G0", "-L1", "-C6", "-B0"}, 3, crlf("One   Two   Three\n"),
                   parameters_entry(1, 6, 0) + label_heading(1) + lines_exceeded_entry({"One\n"}) + label_heading(2) +
                       lines_exceeded_entry({"Two\n"}) + printed_entry(3)},
        // Labels taller than the lines keep theirs, shorter ones have empty
        // rows, side by side as alone.
        AcrossCase{"TallerAndShorterLabels", {"-A3", "-L3", "-C6", "-B0"}, 4,
                   crlf("One     Two     Three\n 1       22\n\nFour\n4444\n\n"),
                   parameters_entry(3, 6, 0) + printed_entry(4)},
        AcrossCase{"OneAcrossIsOneLabelAtATime", {"-A1", "-L2", "-C6", "-B1"}, 3,
                   crlf("One\n 1\n\nTwo\n 22\n\nThree\n\n\n"), parameters_entry(2, 6, 1) + printed_entry(3)}),
    [](const ::testing::TestParamInfo<AcrossCase>& info) { return info.param.name; });

TEST(StiklistAcrossRunTest, OneAcrossIsTodaysBytes) {
  Scratch scratch;
  std::string list;
  for (int i = 0; i < 300; ++i) list += "Label " + std::to_string(i) + " with a wide row\n  row\n  \"raw " + std::to_string(i) + "\n";
  scratch.write("list.lbl", list);
  RunResult alone = run_program(stiklist(), {"-L3", "-C12", "-N2", "list.lbl"}, scratch.dir());
  std::string log = scratch.read("stiklist.log").value_or("");
  RunResult one = run_program(stiklist(), {"-A1", "-G9", "-L3", "-C12", "-N2", "list.lbl"}, scratch.dir());
  EXPECT_TRUE(one.out == alone.out);
  EXPECT_EQ(scratch.read("stiklist.log"), log);
}

// A verbatim row wider than its label is cut to it where a label stands to
// its right, and the cut is logged once for the label; the last label of a
// row keeps its row whole, as a label alone does.  Every byte is a
// character: NUL and bytes from 0x80 up are padded and placed like others.
TEST(StiklistAcrossRunTest, VerbatimRowsNulAndHighBytes) {
  Scratch scratch;
  scratch.write("list.lbl", "R\n  \"|----|----|\nS\n  \"|----|----|\nN\0\n \xFF\xFE\n"s);
  RunResult result = run_program(stiklist(), {"-A2", "-N1", "-L2", "-C6", "-G1", "-B0", "list.lbl"}, scratch.dir());
  EXPECT_EQ(result.out, crlf(" R      S\n|----| |----|----|\n N\0\n \xFF\xFE\n"s));
  EXPECT_EQ(scratch.read("stiklist.log"),
            parameters_entry(2, 6, 0) + label_heading(1) + truncation_entry("\"|----|----|\n") + printed_entry(3));
}

TEST(StiklistAcrossRunTest, TheWholeLineIsAt255ColumnsAtMost) {
  Scratch scratch;
  scratch.write("list.lbl", "A\n");
  for (std::vector<std::string> args : {std::vector<std::string>{"-A8", "-C31", "-G1"},
                                        std::vector<std::string>{"-A3", "-C80", "-G7"},
                                        std::vector<std::string>{"-A8", "-C0", "-G36"}}) {
    args.push_back("list.lbl");
    EXPECT_EQ(run_program(stiklist(), args, scratch.dir()).status, 0) << args[1];
  }
  struct Bad {
    std::vector<std::string> args;
    std::string message;
  };
  const Bad bad[] = {
      {{"-A8", "-C32", "-G0"}, " Labels Across Exceed 255 Columns"},
      {{"-A3", "-C80", "-G8"}, " Labels Across Exceed 255 Columns"},
      {{"-A2", "-G300"}, " Labels Across Exceed 255 Columns"},
      {{"-A0"}, " Labels Across must be 1 to 8"},
      {{"-A9", "-C5"}, " Labels Across must be 1 to 8"},
      {{"-A65545"}, " Labels Across must be 1 to 8"},  // 9, kept in 16 bits
      {{"-A2", "-G-1"}, " Gap is Negative"},
  };
  for (const Bad& b : bad) {
    std::vector<std::string> args = b.args;
    args.push_back("list.lbl");
    RunResult result = run_program(stiklist(), args, scratch.dir());
    EXPECT_EQ(result.err, usage(stiklist()) + b.message + "\r\n") << b.args[0];
    EXPECT_EQ(result.status, 1);
  }
}

class StiklistRunTest : public ::testing::Test {
 protected:
  RunResult run(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return run_program(stiklist(), args, scratch.dir(), options);
  }
  Scratch scratch;
};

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
  EXPECT_EQ(result.err, usage("stiklist"));
  EXPECT_EQ(result.out, "");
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

// Standard output carries labels alone: every message goes to standard
// error, so that a pipe to the printer never prints one.
TEST_F(StiklistRunTest, MessagesGoToStandardErrorAlone) {
  scratch.write("a.lbl", "A\n");
  struct Failure {
    std::vector<std::string> args;
    std::string err;
    int status;
  };
  const Failure failures[] = {
      {{}, usage(stiklist()), 0},
      {{"-L5"}, usage(stiklist()), 1},
      {{"-X", "a.lbl"}, usage(stiklist()), 1},
      {{"-C81", "a.lbl"}, usage(stiklist()) + " Max Columns Exceeded\r\n", 1},
      {{"-L21", "a.lbl"}, usage(stiklist()) + " Max Lines Exceeded\r\n", 1},
      {{"-N0", "a.lbl"}, usage(stiklist()) + " Label Count is Zero\r\n", 1},
      {{"-F0", "a.lbl"}, usage(stiklist()) + " First Label is Zero or Less\r\n", 1},
      {{"-F-3", "a.lbl"}, usage(stiklist()) + " First Label is Zero or Less\r\n", 1},
      // Kept in 32 bits, 2^32 is 0.
      {{"-F4294967296", "a.lbl"}, usage(stiklist()) + " First Label is Zero or Less\r\n", 1},
      {{"missing.lbl"}, " Cannot open missing.lbl: No such file or directory\r\n", 1},
      {{"stiklist.log"}, " Cannot create log file stiklist.log\r\n", 1},
  };
  for (const Failure& f : failures) {
    scratch.write("stiklist.log", "an older log\n");
    RunResult result = run(f.args);
    EXPECT_EQ(result.err, f.err) << f.args.size();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, f.status);
    // A run that got as far as its files takes its log, and logs what
    // failed, so that no earlier run's log is left to be read as its own.
    bool logged = f.err.starts_with(" Cannot open missing.lbl");
    EXPECT_EQ(scratch.read("stiklist.log"),
              logged ? parameters_entry(8, 40, 1) + f.err + printed_entry(0) : "an older log\n");
  }
}

// Each label's entries are headed by its number in the file; a label with
// no entries has no heading.
TEST_F(StiklistRunTest, EachLabelsEntriesAreHeadedByItsNumber) {
  scratch.write("list.lbl", "Short\nWide label here\nFine\nTall\n a\n b\nOk\n");
  RunResult result = run({"-L2", "-C10", "-B0", "list.lbl"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(2, 10, 0) + label_heading(2) +
                                              truncation_entry("Wide label here\n") + label_heading(4) +
                                              lines_exceeded_entry({"  Tall\n", "   a\n"}) + printed_entry(5));
}

// -F starts a list at a label: the ones before it are passed over, nothing
// printed and nothing logged for them, and the label numbers stay those of
// the file.
TEST_F(StiklistRunTest, TheFirstLabelToPrint) {
  // Five labels, the second and fourth with entries of their own.
  scratch.write("list.lbl", "One\nTwo is wide\nThree\nFour is wide\nFive\n");
  // (6 - k - 2) / 2 spaces before a row of k characters, none below 0.
  std::string one = "One\r\n";
  std::string three = "Three\r\n";
  std::string five = "Five\r\n";
  std::string two = "Two is\r\n";
  std::string four = "Four i\r\n";
  struct Start {
    std::string first;
    std::vector<std::string> more;
    std::string out;
    std::string log;
  };
  const std::string params = parameters_entry(1, 6, 0);
  const Start starts[] = {
      {"-F1", {}, one + two + three + four + five,
       params + " First label 1\r\n" + label_heading(2) + truncation_entry("Two is wide\n") + label_heading(4) +
           truncation_entry("Four is wide\n") + printed_entry(5)},
      {"-F3", {}, three + four + five,
       params + " First label 3\r\n" + label_heading(4) + truncation_entry("Four is wide\n") + printed_entry(3)},
      {"-F4", {"-N3"}, four + four + four + five + five + five,
       params + " First label 4\r\n" + label_heading(4) + truncation_entry("Four is wide\n") + printed_entry(6)},
      {"-F5", {}, five, params + " First label 5\r\n" + printed_entry(1)},
      {"-F6", {}, "", params + " First label 6\r\n" + printed_entry(0)},
      {"-F40000", {}, "", params + " First label 40000\r\n" + printed_entry(0)},
  };
  for (const Start& start : starts) {
    std::vector<std::string> args{"-L1", "-C6", "-B0", start.first};
    args.insert(args.end(), start.more.begin(), start.more.end());
    args.push_back("list.lbl");
    RunResult result = run(args);
    EXPECT_EQ(result.out, start.out) << start.first;
    EXPECT_EQ(scratch.read("stiklist.log"), start.log) << start.first;
    EXPECT_EQ(result.status, 0);
  }
}

// A list longer than a 16-bit count: the first label is kept in 32 bits.
TEST_F(StiklistRunTest, AFirstLabelPast32767) {
  std::string list;
  for (int i = 1; i <= 40000; ++i) list += "L" + std::to_string(i) + "\n";
  scratch.write("list.lbl", list);
  RunResult result = run({"-L1", "-C8", "-B0", "-F39998", "list.lbl"});
  EXPECT_EQ(result.out, "L39998\r\nL39999\r\nL40000\r\n");
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(1, 8, 0) + " First label 39998\r\n" + printed_entry(3));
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

// A list printed into its own label file would read its own labels back
// without end: the run is refused, and the file is left as it was.
TEST_F(StiklistRunTest, AListIsNeverPrintedIntoItsOwnFile) {
  scratch.write("x.lbl", "A\nB\n");
  RunOptions appended = stdout_to(scratch.path("x.lbl"));
  appended.append = true;
#ifndef _WIN32
  // Were it to run, it would stop at the limit rather than fill the disk.
  appended.file_size_limit = 1 << 20;
#endif
  RunResult result = run({"x.lbl"}, appended);
  EXPECT_EQ(result.err, " Cannot print into the label file x.lbl\r\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(scratch.read("x.lbl"), "A\nB\n");
  EXPECT_EQ(scratch.read("stiklist.log"), parameters_entry(8, 40, 1) + result.err + printed_entry(0));
}

// When output is lost part way, the log counts the labels that went out
// whole and names the first that may not have: a second run from it prints
// the rest, with no label missing and none twice.
TEST_F(StiklistRunTest, ALostOutputSaysWhereToResume) {
  std::string list;
  std::vector<std::string> labels;
  for (int i = 1; i <= 2000; ++i) {
    std::string label = "Resident " + std::to_string(i) + "\n  " + std::to_string(i % 97) + " Harbour View\n";
    labels.push_back(label);
    list += label;
  }
  scratch.write("list.lbl", list);
  RunResult whole = run({"-L3", "-C30", "list.lbl"});
  ASSERT_EQ(whole.status, 0);
#ifndef _WIN32
  RunOptions limited = stdout_to(scratch.path("job.prn"));
  limited.file_size_limit = 40000;
  RunResult first = run({"-L3", "-C30", "list.lbl"}, limited);
  EXPECT_EQ(first.status, 255);
  std::string log = scratch.read("stiklist.log").value_or("");
  // The labels whose bytes all went out: each is its three rows and a
  // blank line, four line ends.
  std::size_t boundary = 0;
  int out = 0;
  for (std::size_t end = 0;;) {
    for (int line = 0; line < 4; ++line) end = whole.out.find("\r\n", end) + 2;
    if (end > 40000) break;
    boundary = end;
    ++out;
  }
  ASSERT_GT(out, 10);
  EXPECT_EQ(log, parameters_entry(3, 30, 1) + kOutputLostEntry + resume_entry(out + 1) + printed_entry(out));
  RunResult rest = run({"-L3", "-C30", "-F" + std::to_string(out + 1), "list.lbl"});
  EXPECT_EQ(rest.status, 0);
  EXPECT_TRUE(whole.out.substr(0, boundary) + rest.out == whole.out);
  EXPECT_EQ(scratch.read("job.prn").value_or("").size(), 40000U);
#endif
}

#ifndef _WIN32
TEST_F(StiklistRunTest, AReadErrorIsNoEndOfTheList) {
  RunResult result = run({"/proc/self/mem"});
  EXPECT_EQ(result.err, " Cannot read /proc/self/mem\r\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(scratch.read("stiklist.log"),
            parameters_entry(8, 40, 1) + read_error_entry("/proc/self/mem") + resume_entry(1) + printed_entry(0));
}
#endif

// A run stopped part way through a long list leaves a log that is the start
// of its own, never followed by what an earlier run left, and without its
// count entry.  (What it ends with is told in resume_e2e_test.cc.)
TEST_F(StiklistRunTest, AStoppedRunLeavesTheStartOfItsOwnLog) {
  std::string list;
  std::string earlier_list;
  for (int i = 0; i < 300000; ++i) {
    list += "Label number " + std::to_string(i) + " with a row too wide\n";
    earlier_list += "Earlier label " + std::to_string(i) + " whose row is wider still\n";
  }
  scratch.write("list.lbl", list);
  scratch.write("earlier.lbl", earlier_list);
  // The earlier run's log is longer, and of other entries.
  ASSERT_EQ(run({"-L1", "-C12", "earlier.lbl"}, stdout_to(scratch.path("job.prn"))).status, 0);
  std::string earlier = scratch.read("stiklist.log").value_or("");
  RunResult whole_run = run({"-L1", "-C12", "list.lbl"}, stdout_to(scratch.path("job.prn")));
  ASSERT_EQ(whole_run.status, 0);
  std::string whole = scratch.read("stiklist.log").value_or("");
  ASSERT_LT(whole.size(), earlier.size());
  for (int signal : stop_signals()) {
    ASSERT_EQ(run({"-L1", "-C12", "earlier.lbl"}, stdout_to(scratch.path("job.prn"))).status, 0);
    Running stalled(stiklist(), {"-L1", "-C12", "list.lbl"}, scratch.dir(), with_output(Output::Stalled));
    // It stalls long before the end, with its log taken: on Windows once
    // the pipe is full, with some of its log written; elsewhere once the
    // pipe holds as many labels as the run can account for, which a log
    // written in the run's end shows.
    auto stalled_log = [&earlier](std::uintmax_t size) {
#ifdef _WIN32
      return size != earlier.size() && size >= 300000;
#else
      return size != earlier.size();
#endif
    };
    for (int wait = 0; wait < 200; ++wait) {
      if (stalled_log(fs::file_size(scratch.path("stiklist.log")))) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stalled.stop(signal);
    EXPECT_NE(stalled.wait().status, 0);
    std::string log = scratch.read("stiklist.log").value_or("");
#ifndef _WIN32
    // Where the signal is caught, the run ends in order once the stalled
    // pipe is let go: the entries of its end follow the start of its own.
    std::string ending = kOutputLostEntry + " Stopped by signal " + std::to_string(signal) + "\r\n Resume from label ";
    std::size_t end = log.rfind(ending);
    ASSERT_NE(end, std::string::npos) << "signal " << signal;
    log.resize(end);
#endif
    EXPECT_NE(log.find(" Label 1:\r\n Truncation of:"), std::string::npos) << "signal " << signal;
    EXPECT_LT(log.size(), whole.size()) << "signal " << signal;
    EXPECT_TRUE(whole.compare(0, log.size(), log) == 0) << "signal " << signal;
    EXPECT_EQ(log.find("Earlier"), std::string::npos) << "signal " << signal;
  }
}

}  // namespace
