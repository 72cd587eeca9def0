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

// The usage text of a label printer (stikrep, stiklist) started as name,
// whose copy count starts at count.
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
// lines, then the lines of the options they share.
inline std::string list_usage(const std::string& synopsis) {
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

#endif
