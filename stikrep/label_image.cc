/*
 * Lays out a label's lines in fixed rows, joins the rows and blank lines into one copy and writes
 * that copy as often as asked. A label starts with clear_label, then store_line fills its rows;
 * both mark the joined copy stale, and print_copies rebuilds it only then.
 */
#include "stikrep/label_image.h"

#include <cstring>
#include <string_view>

namespace {

int clamp(int value, int low, int high) {
  if (value < low) return low;
  return value > high ? high : value;
}

// A verbatim row keeps at most this much of its text, newline included;
// longer text is cut to 80 characters and a newline.
constexpr std::size_t kMaxVerbatim = ROW_CAPACITY - 1;

}  // namespace

int LabelImage::used_rows() const { return clamp(settings_->lines, 0, MAX_LINES); }

// The upper bound keeps a cut line, with its newline and terminator, within ROW_CAPACITY.
int LabelImage::width() const { return clamp(settings_->columns, 0, MAX_COLUMNS); }

void LabelImage::clear_label() {
  // Two bytes: the newline and its terminator.
  for (int row = 0; row < used_rows(); ++row) std::memcpy(rows_[row], "\n", 2);
  label_empty_ = true;
  copy_ready_ = false;
}

void LabelImage::store_line(int row, char* text) {
  if (row < 0 || row >= used_rows()) return;
  char* target = rows_[row];
  if (text[0] == '"') {
    const char* rest = text + 1;
    std::size_t length = std::strlen(rest);
    if (length > kMaxVerbatim) {
      log_->log_truncation(text);
      std::memcpy(target, rest, MAX_COLUMNS);
      std::memcpy(target + MAX_COLUMNS, "\n", 2);
    } else {
      std::memcpy(target, rest, length + 1);
    }
  } else {
    std::size_t length = std::strlen(text);
    std::size_t columns = static_cast<std::size_t>(width());
    std::size_t indent = 0;
    if (length > columns) {
      // Logged before the cut, which changes text itself. As length is above columns, columns + 1
      // is at most the old terminator's place.
      log_->log_truncation(text);
      text[columns] = '\n';
      text[columns + 1] = '\0';
      length = columns + 1;
    } else if (length < columns) {
      // The newline counts in the length and one more is taken off, so k
      // visible characters and a newline get (columns - k - 2) / 2 spaces.
      indent = (columns - length - 1) / 2;
    }
    std::memset(target, ' ', indent);
    std::memcpy(target + indent, text, length + 1);
  }
  label_empty_ = false;
  copy_ready_ = false;
}

void LabelImage::render_copy() {
  std::size_t size = 0;
  for (int row = 0; row < used_rows(); ++row) {
    std::size_t length = std::strlen(rows_[row]);
    std::memcpy(copy_ + size, rows_[row], length);
    size += length;
  }
  // A negative count would turn into a huge size in the cast.
  if (settings_->blanks > 0) {
    auto blanks = static_cast<std::size_t>(settings_->blanks);
    std::memset(copy_ + size, '\n', blanks);
    size += blanks;
  }
  copy_size_ = size;
  copy_ready_ = true;
}

void LabelImage::print_copies(std::int16_t count) {
  if (count <= 0) return;
  if (label_empty_) {
    // One entry for each copy asked for; labels_printed_ stays as it is.
    for (std::int16_t i = 0; i < count; ++i) log_->log_empty_label();
    return;
  }
  if (!copy_ready_) render_copy();
  out_->put_repeated(std::string_view(copy_, copy_size_), static_cast<std::uint64_t>(count));
  // The total wraps round at 16 bits: 32767 and one more give -32768.
  labels_printed_ = static_cast<std::int16_t>(
      static_cast<std::uint16_t>(static_cast<std::uint16_t>(labels_printed_) +
                                 static_cast<std::uint16_t>(count)));
}
