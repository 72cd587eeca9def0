// The texts the programs write, built the way a reader of the manual would
// build them, for the tests and fuzzers to compare with.
#ifndef STIK_TESTS_SUPPORT_TEXTS_H
#define STIK_TESTS_SUPPORT_TEXTS_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// text as the output text stream writes it: each newline as CR LF.
inline std::string crlf(const std::string& text) {
  std::string out(text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), '\0');
  char* o = out.data();
  for (char c : text) {
    if (c == '\n') *o++ = '\r';
    *o++ = c;
  }
  return out;
}

// text as a short name for a test case: letters, digits, "+" and "-" as
// they are, other bytes as _XX in hex, and a long run of one character as
// its count, so that names stay short and the same from build to build.
inline std::string case_name_of(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string name;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t run = 1;
    while (i + run < text.size() && text[i + run] == text[i]) ++run;
    auto c = static_cast<unsigned char>(text[i]);
    std::string one;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' || c == '-') {
      one = std::string(1, static_cast<char>(c));
    } else {
      one = std::string("_") + kHex[c >> 4] + kHex[c & 15];
    }
    if (run > 3) {
      name += std::to_string(run) + "x" + one;
      i += run;
    } else {
      name += one;
      ++i;
    }
  }
  return name.empty() ? "empty" : name;
}

// text n times over.
inline std::string repeat(std::size_t n, const std::string& text) {
  std::string all;
  all.reserve(n * text.size());
  for (std::size_t i = 0; i < n; ++i) all += text;
  return all;
}

// The usage text of stikgrid started as name.
inline std::string grid_usage(const std::string& name) {
  return " Syntax: " + name + " [-L#] [-C#] [-B#] [-N#] [-A#] [-G#]\r\n" +
         "   Where:\r\n"
         "     -L# is the number of text lines/label (def 8)\r\n"
         "     -C# is the number of columns/label (def 40)\r\n"
         "     -B# is the number of blank lines between labels (def 1)\r\n"
         "     -N# is the number of labels to print (def 5)\r\n"
         "     -A# is the number of labels across the stock, 1 to 8 (def 1)\r\n"
         "     -G# is the number of columns between labels across (def 2)\r\n";
}

// The usage text of stikrep started as name, whose copy count starts at
// count.
inline std::string printer_usage(const std::string& name, int count) {
  return crlf(" Syntax: " + name + " [-L#] [-C#] [-B#] [-N#] filename.typ\n" +
              "   Where:\n"
              "     -L# is the number of text lines on the label\n"
              "     -C# is the number of columns on the label\n"
              "     -B# is the number of blank lines between labels\n"
              "     -N# is the number of labels to print\n"
              "   Default values are L=8, C=40, B=1, N=" +
              std::to_string(count) +
              "\n"
              "   Maximum values are L=20, C=80\n");
}

// The usage text of a list printer (stiklist, stikmerge): its synopsis
// lines, then the lines of the options they share, and of its own.
inline std::string list_usage(const std::string& synopsis, const std::string& own_options = "") {
  return crlf(synopsis +
              "   Where:\n"
              "     -L# is the number of text lines on the label\n"
              "     -C# is the number of columns on the label\n"
              "     -B# is the number of blank lines between labels\n"
              "     -N# is the number of copies of each label\n"
              "     -F# is the number of the first label to print\n"
              "     -E# is the printer's code page, the file read as UTF-8:\n"
              "         437, 850, 852, 858, 866 or 1252; 0 reads it as it stands\n"
              "     -I# is the code page the files were saved in, read as UTF-8:\n"
              "         437, 850, 852, 858, 866 or 1252; 0 for files in UTF-8\n"
              "     -A# is the number of labels across the stock\n"
              "     -G# is the number of columns between labels across\n"
              "     -T# is the number of the last label to print\n"
              "     -K  prints each label's number at the end of its bottom row\n"
              "     -P  shows the labels on standard output instead of printing them\n" +
              own_options +
              "   Default values are L=8, C=40, B=1, N=1, F=1, E=0, I=0, A=1, G=2\n"
              "   Maximum values are L=20, C=80, A=8\n");
}

// The run log's entries, as they are written (CR LF line ends).
inline std::string parameters_entry(int lines, int columns, int blanks) {
  return " Label Parameters:  Lines = " + std::to_string(lines) + ", Columns = " + std::to_string(columns) +
         ", Blanks = " + std::to_string(blanks) + "\r\n";
}
inline const std::string kTruncationHeading = " Truncation of:\r\n    ";
inline std::string truncation_entry(const std::string& text) { return kTruncationHeading + crlf(text); }
inline std::string lines_exceeded_entry(const std::vector<std::string>& rows) {
  std::string entry = " Number of Lines Exceeded\n";
  for (const std::string& row : rows) entry += "   " + row;
  return crlf(entry);
}
inline const std::string kEmptyLabelEntry = " Attempt to print empty label\r\n";
inline const std::string kOutputLostEntry = " Output lost\r\n";
inline std::string read_error_entry(const std::string& name) { return " Cannot read " + name + "\r\n"; }
inline std::string resume_entry(long long label) { return " Resume from label " + std::to_string(label) + "\r\n"; }
inline std::string printed_entry(long long count) { return " " + std::to_string(count) + " Labels Printed\r\n"; }

// The lines of text, each without its CR LF.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", at)) {
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

// What a list printer's log holds that its summary counts, read from the
// log's own entries as the manual states them: the labels with a "Not in
// code page" entry, each once, and the page last named; the truncations;
// the labels over their lines, and the lines as the parameter entry gives
// them; the empty label entries; the cut fields.
struct LogCounts {
  long long lacking = 0;
  long long cut = 0;
  long long over = 0;
  long long empty = 0;
  long long fields = 0;
  std::string lines = "0";
  std::string page = "0";
};

// A label's "Not in code page" entries count it once, however many there
// are: counted says whether the label being read has been.
inline LogCounts counts_of(const std::string& log) {
  LogCounts counts;
  bool counted = false;
  const std::string parameters = " Label Parameters:  Lines = ";
  const std::string not_in_page = " Not in code page ";
  for (const std::string& line : lines_of(log)) {
    if (line.starts_with(parameters)) counts.lines = line.substr(parameters.size(), line.find(',') - parameters.size());
    if (line.starts_with(" Label ")) counted = false;
    if (line.starts_with(not_in_page)) {
      counts.page = line.substr(not_in_page.size(), line.size() - not_in_page.size() - 1);
      counts.lacking += counted ? 0 : 1;
      counted = true;
    }
    counts.cut += line.starts_with(" Truncation of:") ? 1 : 0;
    counts.over += line == " Number of Lines Exceeded" ? 1 : 0;
    counts.empty += line == " Attempt to print empty label" ? 1 : 0;
    counts.fields += line.starts_with(" Field {") ? 1 : 0;
  }
  return counts;
}

// The summary a list printer's log makes on standard error, from the
// counts of its entries (see LogCounts), each named in the singular or the
// plural as its count asks.  Empty for a log with none of them.
inline std::string summary_of(const std::string& log, const std::string& log_name) {
  const LogCounts counts = counts_of(log);
  std::vector<std::string> parts;
  auto count = [&](long long n, const std::string& one, const std::string& many) {
    if (n > 0) parts.push_back(std::to_string(n) + (n == 1 ? one : many));
  };
  count(counts.lacking, " label with characters not in code page " + counts.page,
        " labels with characters not in code page " + counts.page);
  count(counts.cut, " row cut", " rows cut");
  std::string of_lines = " over " + counts.lines + (counts.lines == "1" ? " line" : " lines");
  count(counts.over, " label" + of_lines, " labels" + of_lines);
  count(counts.empty, " empty label", " empty labels");
  count(counts.fields, " field cut", " fields cut");
  if (parts.empty()) return "";
  std::string summary;
  for (const std::string& part : parts) summary += (summary.empty() ? " " : ", ") + part;
  return summary + ": see " + log_name + "\r\n";
}

#endif
