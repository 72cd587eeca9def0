#include "label/label_reader.h"

#include <array>

namespace {

using LineKind = LabelReader::LineKind;

// A line is classified by its first byte as read.  The byte is taken as a
// signed 8-bit value, so bytes from 0x80 up begin continuation lines, as
// space, NUL and the control characters do.
constexpr LineKind kind_of(char first) {
  if (first == ';') return LineKind::Comment;
  if (first == '\n') return LineKind::Empty;
  if (static_cast<signed char>(first) > ' ') return LineKind::Start;
  return LineKind::Continuation;
}

// The first bytes of the lines passed over: every line but a start line, or
// comments and empty lines.
constexpr std::array<bool, 256> first_bytes(bool start_only) {
  std::array<bool, 256> skip{};
  for (int byte = 0; byte < 256; ++byte) {
    LineKind kind = kind_of(static_cast<char>(byte));
    skip[static_cast<std::size_t>(byte)] =
        start_only ? kind != LineKind::Start : kind == LineKind::Comment || kind == LineKind::Empty;
  }
  return skip;
}
constexpr std::array<bool, 256> kAllButStart = first_bytes(true);
constexpr std::array<bool, 256> kCommentsAndEmpty = first_bytes(false);

}  // namespace

bool LabelReader::next_line(Skip skip, LineKind& kind) {
  // Lines passed over are judged by their first byte and never copied: most
  // of a long file can be comments.
  int first = file_->skip_lines(skip == Skip::AllButStart ? kAllButStart : kCommentsAndEmpty, sizeof line_);
  if (first < 0) return false;
  kind = kind_of(static_cast<char>(first));
  length_ = file_->read_line(line_, sizeof line_);
  return length_ > 0;
}

bool LabelReader::read_label() {
  // Find the start line: the one that ended the previous label, or the next.
  LineKind kind = LineKind::Start;
  if (!start_waiting_ && !next_line(Skip::AllButStart, kind)) return false;
  start_waiting_ = false;
  image_->clear_label();
  int row = 0;
  do {
    char* text = line_;
    std::size_t length = length_;
    while (length > 0 && (*text == ' ' || *text == '\t')) {
      ++text;
      --length;
    }
    bool verbatim = length > 0 && *text == '"';
    if (!image_->store_line(row, LabelLine{text, length, verbatim, file_->line_cut()})) return true;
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
