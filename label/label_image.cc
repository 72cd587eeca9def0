#include "label/label_image.h"

#include <cstring>

namespace {

int clamp(int value, int low, int high) {
  if (value < low) return low;
  return value > high ? high : value;
}

}  // namespace

LabelImage::Geometry LabelImage::held_geometry(const LabelSettings& settings) {
  return Geometry{clamp(settings.lines, 0, MAX_LINES), static_cast<std::size_t>(clamp(settings.columns, 0, MAX_COLUMNS)),
                  settings.blanks > 0 ? static_cast<std::size_t>(settings.blanks) : 0};
}

void LabelImage::set_geometry(const LabelSettings& settings) {
  Geometry held = held_geometry(settings);
  lines_ = held.lines;
  columns_ = held.columns;
  blanks_ = held.blanks;
  copy_ready_ = false;
}

void LabelImage::clear_label() {
  for (int row = 0; row < lines_; ++row) {
    text_[row][0] = '\n';
    set_row(row, 1);
  }
  label_empty_ = true;
  copy_ready_ = false;
}

bool LabelImage::store_line(int row, const LabelLine& line) {
  if (row < 0) return false;
  if (row >= lines_) {
    log_->log_lines_exceeded(rows());
    return false;
  }
  char* target = text_[row];
  char* text = line.text;
  std::size_t length = line.length;
  if (!line.marks.empty()) log_->log_not_in_code_page(std::string_view(text, length), line.marks, line.lead);
  if (line.verbatim && length > 0) {
    // A verbatim row keeps at most a row's text, newline included; longer
    // text is cut to 80 characters and a newline.
    std::size_t kept = length - 1;
    if (kept > kMaxRowText) {
      log_->log_truncation(std::string_view(text, length), line.longer);
      std::memcpy(target, text + 1, MAX_COLUMNS);
      target[MAX_COLUMNS] = '\n';
      kept = MAX_COLUMNS + 1;
    } else {
      std::memcpy(target, text + 1, kept);
    }
    set_row(row, kept);
  } else {
    std::size_t indent = 0;
    if (length > columns_) {
      log_->log_truncation(std::string_view(text, length), line.longer);
      text[columns_] = '\n';
      length = columns_ + 1;
    } else if (length < columns_) {
      // The newline counts in the length and one more is taken off, so k
      // visible characters and a newline get (columns - k - 2) / 2 spaces.
      indent = (columns_ - length - 1) / 2;
    }
    std::memset(target, ' ', indent);
    std::memcpy(target + indent, text, length);
    set_row(row, indent + length);
  }
  label_empty_ = false;
  copy_ready_ = false;
  return true;
}

void LabelImage::render_copy() {
  std::size_t size = 0;
  for (std::string_view row : rows()) {
    if (row.empty()) continue;
    std::memcpy(copy_ + size, row.data(), row.size());
    size += row.size();
  }
  std::memset(copy_ + size, '\n', blanks_);
  copy_size_ = size + blanks_;
  copy_ready_ = true;
}

int LabelImage::copies_to_print(std::int16_t count) {
  if (count <= 0) return 0;
  if (label_empty_) {
    log_->log_empty_label(count);
    return 0;
  }
  return count;
}

int LabelImage::print_copies(TextOutput& out, std::int16_t count) {
  count = static_cast<std::int16_t>(copies_to_print(count));
  if (count == 0) return 0;
  if (!copy_ready_) render_copy();
  out.put_repeated(std::string_view(copy_, copy_size_), static_cast<std::uint64_t>(count));
  return count;
}
