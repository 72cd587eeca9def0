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

// text n times over.
inline std::string repeat(std::size_t n, const std::string& text) {
  std::string all;
  all.reserve(n * text.size());
  for (std::size_t i = 0; i < n; ++i) all += text;
  return all;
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
inline std::string printed_entry(long long count) { return " " + std::to_string(count) + " Labels Printed\r\n"; }

#endif
