// The built list printers' preview, checked against their own printing: the
// preview decoded back is the printer's output row for row; the summary of
// the log on standard error, checked against the log's entries; and
// stikgrid's ruler labels across, checked against where stiklist places
// labels.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/code_page.h"
#include "tests/run_program.h"
#include "tests/support/texts.h"

namespace {

std::string stiklist() { return program_path("STIKLIST", STIKLIST_BUILT); }
std::string stikmerge() { return program_path("STIKMERGE", STIKMERGE_BUILT); }
std::string stikgrid() { return program_path("STIKGRID", STIKGRID_BUILT); }

// The lines of text, each without its CR LF; a last line without one is a
// line too.
std::u32string characters_of(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? c : c & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) code = code << 6 | (utf8[i + k] & 0x3F);
    out.push_back(code);
    i += length;
  }
  return out;
}

// What stands, in these tests, for a byte from 0x80 up when there is no
// code page: the preview cannot tell which it was.
constexpr char kUnknownByte = '\x80';

// The printer's byte of a character the preview showed.
char byte_of(char32_t shown, const CodePage* page) {
  if (shown >= 0x2400 && shown < 0x2420) return static_cast<char>(shown - 0x2400);
  if (shown == 0x2421) return '\x7F';
  if (shown < 0x80) return static_cast<char>(shown);
  if (page == nullptr) return kUnknownByte;
  int byte = code_page_byte(*page, shown);
  EXPECT_GE(byte, 0) << "U+" << std::hex << static_cast<unsigned>(shown);
  return static_cast<char>(byte);
}

std::string trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

struct Stock {
  int lines;
  int columns;
  int across;
  int gap;
};

// The preview read back: the printer's lines it shows, framed rows and the
// blank lines between, and the numbers above the labels.
struct Decoded {
  std::vector<std::string> lines;
  std::vector<long long> numbers;
};

constexpr char32_t kVertical = U'\u2502';
constexpr char32_t kCut = U'\u22EF';

// The numbers above a row of labels, each where it stands, in order.
std::vector<long long> numbers_above(const std::string& numbers) {
  std::vector<long long> found;
  for (std::size_t at = numbers.find_first_not_of(' '); at != std::string::npos;
       at = numbers.find_first_not_of(' ', at)) {
    std::size_t end = numbers.find(' ', at);
    found.push_back(std::stoll(numbers.substr(at, end - at)));
    at = end;
  }
  return found;
}

// The printer's line that one framed row shows: each label's columns
// between its frame's edges, the gaps between the labels, and what ran on
// past the last of them, its cut mark dropped.
std::string printed_row(const std::string& shown, const Stock& stock, const CodePage* page) {
  std::u32string line = characters_of(shown);
  std::string printed;
  std::size_t at = 0;
  for (int place = 0; place < stock.across; ++place) {
    EXPECT_EQ(line.at(at), kVertical) << shown;
    ++at;
    for (int column = 0; column < stock.columns; ++column) printed += byte_of(line.at(at++), page);
    EXPECT_TRUE(line.at(at) == kVertical || line.at(at) == kCut) << shown;
    ++at;
    if (place + 1 < stock.across) {
      for (int column = 0; column < stock.gap; ++column) printed += byte_of(line.at(at++), page);
    }
  }
  // Past the last label: a row that ran on beyond it, and its cut mark.
  std::u32string rest = line.substr(at);
  if (!rest.empty() && rest.back() == kCut) rest.pop_back();
  for (char32_t c : rest) printed += byte_of(c, page);
  return trimmed(printed);
}

// The preview is read a row of labels at a time, as it is drawn.
Decoded decode(const std::string& preview, const Stock& stock, const CodePage* page) {
  Decoded decoded;
  std::vector<std::string> shown = lines_of(preview);
  for (std::size_t i = 0; i < shown.size();) {
    // A row of labels: its numbers, its top edge, its rows, its bottom edge.
    std::vector<long long> numbers = numbers_above(shown[i++]);
    decoded.numbers.insert(decoded.numbers.end(), numbers.begin(), numbers.end());
    EXPECT_TRUE(i < shown.size() && shown[i].starts_with("\u250C")) << "no top edge at line " << i;
    ++i;
    for (int row = 0; row < stock.lines && i < shown.size(); ++row, ++i) {
      decoded.lines.push_back(printed_row(shown[i], stock, page));
    }
    EXPECT_TRUE(i < shown.size() && shown[i].starts_with("\u2514")) << "no bottom edge at line " << i;
    ++i;
    // The gap: the blank lines after the row of labels.
    for (; i < shown.size() && shown[i].empty(); ++i) decoded.lines.emplace_back();
  }
  return decoded;
}

struct PreviewCase {
  std::string name;
  std::string program;
  Stock stock;
  std::vector<std::string> options;  // besides the stock's
  std::vector<std::string> files;    // names, then contents
  std::vector<long long> numbers;    // above the labels, in order
  const CodePage* page = nullptr;
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class PreviewTest : public ::testing::TestWithParam<PreviewCase> {};

// The preview is the printing shown: the same log, the same messages and
// status, and its framed rows read back are the printer's lines.
TEST_P(PreviewTest, ThePreviewReadBackIsThePrintedOutput) {
  const PreviewCase& c = GetParam();
  std::vector<std::string> args{"-L" + std::to_string(c.stock.lines), "-C" + std::to_string(c.stock.columns),
                                "-A" + std::to_string(c.stock.across), "-G" + std::to_string(c.stock.gap)};
  args.insert(args.end(), c.options.begin(), c.options.end());
  Scratch printing;
  Scratch previewing;
  for (std::size_t k = 0; k + 1 < c.files.size(); k += 2) {
    printing.write(c.files[k], c.files[k + 1]);
    previewing.write(c.files[k], c.files[k + 1]);
    args.push_back(c.files[k]);
  }
  std::string log_name = c.program == stikmerge() ? "stikmerge.log" : "stiklist.log";
  RunResult printed = run_program(c.program, args, printing.dir());
  args.insert(args.begin(), "-P");
  RunResult preview = run_program(c.program, args, previewing.dir());
  EXPECT_EQ(preview.status, printed.status);
  EXPECT_EQ(preview.err, printed.err);
  EXPECT_EQ(previewing.read(log_name), printing.read(log_name));

  std::vector<std::string> expected;
  for (std::string line : lines_of(printed.out)) {
    if (c.page == nullptr) {
      for (char& byte : line) {
        if (static_cast<unsigned char>(byte) >= 0x80) byte = kUnknownByte;
      }
    }
    expected.push_back(trimmed(line));
  }
  EXPECT_TRUE(preview.out.ends_with("\r\n"));
  Decoded decoded = decode(preview.out, c.stock, c.page);
  EXPECT_EQ(decoded.lines, expected);
  EXPECT_EQ(decoded.numbers, c.numbers);
}

const std::string kAddresses =
    "Ada Fairweather\n  Flat 3, Harbour View\n  12 Quay Street\n"
    "Ben Okafor\n  \"" + std::string(90, 'v') + "\n  \"  a verbatim row past the label\n"
    "Cy Lund\n  1 High Road\n  York\n  YO1 7HH\n  one too many\n";

const std::string kUtf8 =
    "\u0141ukasz Dvo\u0159\u00E1k\n  Hauptstra\u00DFe 12\n  50667 K\u00F6ln\n"
    "\u00C9mile Zola\n  12 rue de la Paix \u2014 Paris\n"
    "\u00D8resund A/S\n  K\u00F8benhavn\n";

INSTANTIATE_TEST_SUITE_P(
    Lists, PreviewTest,
    ::testing::Values(
        PreviewCase{"OneAcross", stiklist(), {4, 20, 1, 2}, {"-B1"}, {"list.lbl", kAddresses}, {1, 2, 3}},
        PreviewCase{"CopiesAndGaps", stiklist(), {4, 20, 1, 2}, {"-B3", "-N2"}, {"list.lbl", kAddresses},
                    {1, 1, 2, 2, 3, 3}},
        PreviewCase{"NoBlankLines", stiklist(), {2, 12, 1, 2}, {"-B0", "-F2"}, {"list.lbl", kAddresses}, {2, 3}},
        PreviewCase{"TwoAcross", stiklist(), {4, 20, 2, 1}, {"-B1"}, {"list.lbl", kAddresses}, {1, 2, 3}},
        PreviewCase{"ThreeAcrossCopiesNoGap", stiklist(), {3, 16, 3, 0}, {"-B2", "-N2"}, {"list.lbl", kAddresses},
                    {1, 1, 2, 2, 3, 3}},
        PreviewCase{"EightAcrossNarrow", stiklist(), {2, 3, 8, 1}, {"-B0", "-N3"}, {"list.lbl", kAddresses},
                    {1, 1, 1, 2, 2, 2, 3, 3, 3}},
        PreviewCase{"CodePage850", stiklist(), {3, 24, 2, 2}, {"-E850", "-B1"}, {"list.lbl", kUtf8}, {1, 2, 3},
                    find_code_page(850)},
        PreviewCase{"CodePage852", stiklist(), {3, 24, 1, 2}, {"-E852", "-B1"}, {"list.lbl", kUtf8}, {1, 2, 3},
                    find_code_page(852)},
        PreviewCase{"CodePage866", stiklist(), {2, 10, 1, 2}, {"-E866", "-B1"},
                    {"list.lbl", "\u041C\u043E\u0441\u043A\u0432\u0430\n  \u041F\u0440\u0438\u0432\u0435\u0442 \u00E9\n"},
                    {1}, find_code_page(866)},
        PreviewCase{"BytesAsTheyStand", stiklist(), {2, 10, 2, 1}, {"-B1"},
                    {"list.lbl", std::string("N\0l\x1b" "x\n \x80\xFF\nK\xF6ln\n", 15)}, {1, 2}},
        PreviewCase{"MergedAcrossIn1252", stikmerge(), {3, 18, 2, 1}, {"-E1252", "-N2"},
                    {"t.lbl", "{Name}\n  {Street}\n  \"{City}\n", "d.csv",
                     "Name,Street,City\n\u00C9mile,12 rue de la Paix,Paris \u20AC\nZo\u00EB,,Leeds\n"
                     "Ben,1 Way,\u0141\u00F3d\u017A and further\n"},
                    {1, 1, 2, 2, 3, 3}, find_code_page(1252)}),
    [](const ::testing::TestParamInfo<PreviewCase>& info) { return info.param.name; });

// A preview whose reader has gone is a lost output, as a printing run's is.
TEST(PreviewRunTest, AClosedPipeIsALostOutput) {
  Scratch scratch;
  scratch.write("list.lbl", kAddresses);
  RunResult result = run_program(stiklist(), {"-P", "list.lbl"}, scratch.dir(), with_output(Output::BrokenPipe));
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(scratch.read("stiklist.log").value_or("").find(" Output lost\r\n"), std::string::npos);
}

struct SummaryCase {
  std::string name;
  std::string program;
  std::vector<std::string> args;   // the options
  std::vector<std::string> files;  // names, then contents
  int lines;
  int page;
  std::string summary;  // as the user reads it
};

void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class SummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryTest, CountsTheLogsEntriesAboutLabels) {
  const SummaryCase& c = GetParam();
  Scratch scratch;
  std::vector<std::string> args = c.args;
  for (std::size_t k = 0; k + 1 < c.files.size(); k += 2) {
    scratch.write(c.files[k], c.files[k + 1]);
    args.push_back(c.files[k]);
  }
  std::string log_name = c.program == stikmerge() ? "stikmerge.log" : "stiklist.log";
  RunResult result = run_program(c.program, args, scratch.dir());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, c.summary);
  EXPECT_EQ(result.err, summary_of(scratch.read(log_name).value_or(""), log_name));
}

const std::string kLong(300, 'x');

INSTANTIATE_TEST_SUITE_P(
    Logs, SummaryTest,
    ::testing::Values(
        SummaryCase{"EveryKindOfAList",
                    stiklist(),
                    {"-E850", "-L2", "-C12", "-N2"},
                    {"list.lbl", "\u0141ukasz\n  Dvo\u0159\u00E1k \u0141\nAda\n  " + kLong + "\n  three\n  four\n"
                                 "Ben\n  \"" + kLong + "\n\u0141\n"},
                    2, 850,
                    " 2 labels with characters not in code page 850, 2 rows cut, 1 label over 2 lines: "
                    "see stiklist.log\r\n"},
        SummaryCase{"EveryKindOfAMerge",
                    stikmerge(),
                    {"-E850", "-L2", "-C20", "-N2"},
                    {"t.lbl", "{Name}\n  {Street}\n  {City}\n", "d.csv",
                     "Name,Street,City\n\u0141ukasz,Dvo\u0159\u00E1k Street,\nAda," + kLong + ",York\n,,\n"},
                    2, 850,
                    " 1 label with characters not in code page 850, 1 row cut, 1 label over 2 lines, "
                    "2 empty labels, 1 field cut: see stikmerge.log\r\n"},
        SummaryCase{"OneOfEach", stiklist(), {"-L1", "-C5", "-A2", "-G1"}, {"list.lbl", "\"abcdefgh\nB\n  b\n"}, 1,
                    0, " 1 row cut, 1 label over 1 line: see stiklist.log\r\n"},
        SummaryCase{"ACleanList", stiklist(), {"-E850", "-L3", "-C30"},
                    {"list.lbl", "Jos\u00E9 M\u00FCller\n  K\u00F6ln\n"}, 3, 850, ""},
        SummaryCase{"ACleanMerge", stikmerge(), {"-L3", "-C30", "-P"},
                    {"t.lbl", "{Name}\n  {City}\n", "d.csv", "Name,City\nAda,Leeds\nBen,\n"}, 3, 0, ""}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return info.param.name; });

// stikgrid's ruler labels across lie where stiklist puts labels: the same
// bytes as stiklist prints for copies of a label of verbatim ruler rows.
TEST(StikgridAcrossTest, RulerLabelsLieWhereTheListPrintersPutLabels) {
  struct Case {
    int across, gap, columns, lines, blanks, labels;
  };
  const Case cases[] = {{2, 1, 40, 5, 1, 4}, {2, 1, 40, 5, 1, 3}, {3, 0, 25, 2, 2, 7},
                        {8, 2, 10, 1, 2, 9}, {1, 5, 12, 2, 1, 2}, {2, 0, 1, 3, 3, 1}};
  for (const Case& c : cases) {
    std::string ruler;
    for (int column = 0; column < c.columns; ++column) ruler += column % 5 == 0 ? '|' : '-';
    std::string label = "\"" + ruler + "\n";
    for (int line = 1; line < c.lines; ++line) label += "  \"" + ruler + "\n";
    Scratch scratch;
    scratch.write("ruler.lbl", label);
    std::vector<std::string> options{"-A" + std::to_string(c.across), "-G" + std::to_string(c.gap),
                                     "-C" + std::to_string(c.columns), "-L" + std::to_string(c.lines),
                                     "-B" + std::to_string(c.blanks),  "-N" + std::to_string(c.labels)};
    RunResult grid = run_program(stikgrid(), options, scratch.dir());
    options.push_back("ruler.lbl");
    RunResult list = run_program(stiklist(), options, scratch.dir());
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(grid.status, 0);
    EXPECT_EQ(grid.out, list.out) << c.across << " across, " << c.labels << " labels";
    EXPECT_NE(grid.out.find(ruler), std::string::npos);
  }
}

// stikgrid refuses labels across as the list printers do, with the same
// message after its usage text; one across of any width stays its own.
TEST(StikgridAcrossTest, RefusedAsTheListPrintersRefuse) {
  Scratch scratch;
  scratch.write("list.lbl", "A\n");
  for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
           {"-A9"}, {"-A0"}, {"-A-2"}, {"-G-1"}, {"-A4", "-C70"}, {"-A2", "-G200", "-C40"}}) {
    RunResult grid = run_program(stikgrid(), options, scratch.dir());
    std::vector<std::string> with_file = options;
    with_file.push_back("list.lbl");
    RunResult list = run_program(stiklist(), with_file, scratch.dir());
    EXPECT_EQ(grid.status, 1) << options[0];
    EXPECT_EQ(list.status, 1) << options[0];
    std::vector<std::string> grid_lines = lines_of(grid.out);
    std::vector<std::string> list_lines = lines_of(list.err);
    ASSERT_FALSE(grid_lines.empty());
    ASSERT_FALSE(list_lines.empty());
    EXPECT_EQ(grid_lines.back(), list_lines.back()) << options[0];
    EXPECT_TRUE(grid_lines.back().starts_with(" Labels Across") || grid_lines.back() == " Gap is Negative")
        << grid_lines.back();
  }
  RunResult wide = run_program(stikgrid(), {"-C300", "-L1", "-N1", "-B-1"}, scratch.dir());
  EXPECT_EQ(wide.status, 0);
  EXPECT_EQ(wide.out.size(), 302U);
}

}  // namespace
