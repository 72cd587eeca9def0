#include "label/label_numbers.h"

#include <cstring>

namespace {

// The decimal digits of number, which is not negative, at the end of out;
// returns where they begin.
std::size_t put_digits(long long number, char* out, std::size_t size) {
  std::size_t start = size;
  auto value = static_cast<unsigned long long>(number);
  do {
    out[--start] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && start > 0);
  return start;
}

}  // namespace

void LabelNumbers::start(const LabelGeometry& geometry, RunLog& log) {
  geometry_ = geometry;
  if (geometry_.lines > MAX_LINES) geometry_.lines = MAX_LINES;
  if (geometry_.columns > MAX_COLUMNS) geometry_.columns = MAX_COLUMNS;
  log_ = &log;
}

std::span<const LaidRow> LabelNumbers::numbered(std::span<const LaidRow> rows, long long number) {
  std::size_t lines = rows.size() < geometry_.lines ? rows.size() : geometry_.lines;
  if (lines == 0 || number < 0) return rows;
  const LaidRow& bottom = rows[lines - 1];
  char digits[24];
  std::size_t first = put_digits(number, digits, sizeof digits);
  std::size_t width = sizeof digits - first;
  // The row's text, one blank, and the number, within the label's columns.
  std::size_t columns = geometry_.columns;
  // The row's blanks, where they are not in its text, count as its text.
  std::size_t text = bottom.indent + bottom.text.size();
  if (text + 1 + width > columns) {
    if (log_ != nullptr) log_->log_label_note(kNoRoomForNumber);
    return rows;
  }
  std::memset(bottom_, ' ', bottom.indent);
  if (!bottom.text.empty()) std::memcpy(bottom_ + bottom.indent, bottom.text.data(), bottom.text.size());
  std::memset(bottom_ + text, ' ', columns - width - text);
  std::memcpy(bottom_ + columns - width, digits + first, width);
  for (std::size_t row = 0; row < rows.size() && row < MAX_LINES; ++row) rows_[row] = rows[row];
  rows_[lines - 1] = LaidRow{std::string_view(bottom_, columns), bottom.ends_line, bottom.cut_logged};
  return {rows_, rows.size() < MAX_LINES ? rows.size() : std::size_t{MAX_LINES}};
}
