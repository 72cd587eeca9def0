#include "label/label_reader.h"

#include <array>

namespace {

using LineKind = LabelReader::LineKind;

// A line is classified by its first byte as read.  The byte is taken as a
// signed 8-bit value, so bytes from 0x80 up begin continuation lines, as
// space, NUL and the control characters do, unless the file's code page
// makes them start lines.
LineKind kind_of(char first, const LineSource& file) {
  if (first == ';') return LineKind::Comment;
  if (first == '\n') return LineKind::Empty;
  if (static_cast<signed char>(first) > ' ' || file.starts_label(static_cast<unsigned char>(first))) {
    return LineKind::Start;
  }
  return LineKind::Continuation;
}

}  // namespace

void LabelReader::attach(LineSource& file) {
  file_ = &file;
  start_waiting_ = false;
  for (std::size_t byte = 0; byte < kinds_.size(); ++byte) {
    LineKind kind = kind_of(static_cast<char>(byte), file);
    kinds_[byte] = kind;
    all_but_start_[byte] = kind != LineKind::Start;
    comments_and_empty_[byte] = kind == LineKind::Comment || kind == LineKind::Empty;
  }
}

bool LabelReader::next_line(Skip skip, LineKind& kind) {
  // Lines passed over are judged by their first byte and never copied: most
  // of a long file can be comments.
  if (file_ == nullptr) return false;
  int first = file_->skip_lines(skip == Skip::AllButStart ? all_but_start_ : comments_and_empty_, sizeof line_);
  if (first < 0) return false;
  kind = kinds_[static_cast<std::size_t>(first)];
  length_ = file_->read_line(line_, sizeof line_);
  return length_ > 0;
}

bool LabelReader::read_label() {
  // Find the start line: the one that ended the previous label, or the next.
  LineKind kind = LineKind::Start;
  if (!start_waiting_ && !next_line(Skip::AllButStart, kind)) return false;
  start_waiting_ = false;
  sink_->clear_label();
  int row = 0;
  do {
    char* text = line_;
    std::size_t length = length_;
    while (length > 0 && (*text == ' ' || *text == '\t')) {
      ++text;
      --length;
    }
    bool verbatim = length > 0 && *text == '"' && !printed_in_place(file_->line_marks(), text - line_);
    LabelLine line{text,
                   length,
                   verbatim,
                   file_->line_cut(),
                   file_->line_marks(),
                   static_cast<std::size_t>(text - line_),
                   file_->line_as_read(),
                   file_->line_number()};
    if (!sink_->store_line(row, line)) return true;
    ++row;
    if (!next_line(Skip::CommentsAndEmpty, kind)) return true;
  } while (kind == LineKind::Continuation);
  start_waiting_ = true;
  return true;
}

bool LabelReader::skip_label() {
  LineKind kind = LineKind::Start;
  if (!start_waiting_ && !next_line(Skip::AllButStart, kind)) return false;
  // Everything up to the next start line belongs to this label.
  start_waiting_ = next_line(Skip::AllButStart, kind);
  return true;
}
