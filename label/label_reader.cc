#include "label/label_reader.h"

bool LabelReader::next_line() {
  length_ = file_->read_line(line_, sizeof line_);
  return length_ > 0;
}

// A line is classified by its first byte as read.  The byte is taken as a
// signed 8-bit value, so bytes from 0x80 up begin continuation lines, as
// space, NUL and the control characters do.
LabelReader::LineKind LabelReader::kind() const {
  if (line_[0] == ';') return LineKind::Comment;
  if (line_[0] == '\n') return LineKind::Empty;
  if (static_cast<signed char>(line_[0]) > ' ') return LineKind::Start;
  return LineKind::Continuation;
}

bool LabelReader::read_label(LabelImage& image, RunLog& log, int lines) {
  // Find the start line: the one that ended the previous label, or the next.
  if (!start_waiting_) {
    do {
      if (!next_line()) return false;
    } while (kind() != LineKind::Start);
  }
  start_waiting_ = false;
  image.clear_label();
  int row = 0;
  do {
    if (row >= lines) {
      log.log_lines_exceeded(image.rows());
      return true;
    }
    char* text = line_;
    std::size_t length = length_;
    while (length > 0 && (*text == ' ' || *text == '\t')) {
      ++text;
      --length;
    }
    image.store_line(row, text, length);
    ++row;
    do {
      if (!next_line()) return true;
    } while (kind() == LineKind::Comment || kind() == LineKind::Empty);
  } while (kind() == LineKind::Continuation);
  start_waiting_ = true;
  return true;
}
