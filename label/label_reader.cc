#include "label/label_reader.h"

#include <cstring>
#include <string_view>

#include "common/utf8.h"

namespace {

using LineKind = LabelReader::LineKind;

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// A line is classified by its first byte.  The byte is taken as a signed
// 8-bit value, so bytes from 0x80 up begin continuation lines, as space, NUL
// and the control characters do.
LineKind kind_of(unsigned char first) {
  if (first == ';') return LineKind::Comment;
  if (first == '\n') return LineKind::Empty;
  return static_cast<signed char>(first) > ' ' ? LineKind::Start : LineKind::Continuation;
}

}  // namespace

void LabelReader::attach(LineSource& file, const Text& text, RowSink& sink) {
  file_ = &file;
  sink_ = &sink;
  page_ = text.page;
  no_break_space_is_blank_ = text.no_break_space_is_blank || text.page != nullptr;
  read_size_ = text.page != nullptr ? sizeof line_ : LINE_BUFFER_SIZE;
  start_waiting_ = false;
  ahead_ = ahead_end_ = ahead_start_ = nullptr;
  taken_lines_ = 0;
  for (std::size_t byte = 0; byte < kinds_.size(); ++byte) {
    LineKind kind = kind_of(static_cast<unsigned char>(byte));
    kinds_[byte] = kind;
    // In UTF-8, a line that begins beyond ASCII is judged by its character,
    // which its first byte alone does not tell.
    all_but_start_[byte] = kind != LineKind::Start && (page_ == nullptr || byte < 0x80);
    comments_and_empty_[byte] = kind == LineKind::Comment || kind == LineKind::Empty;
    // In UTF-8 a line that begins beyond ASCII is judged by its character,
    // which its first byte does not tell: it is left to next_line.
    buffered_kinds_[byte] = page_ == nullptr || byte < 0x80 ? kind : LineKind::Comment;
  }
}

LabelReader::LineKind LabelReader::kind_of_character(std::string_view text) {
  Utf8Character first = decode_utf8(text.data(), text.size());
  if (first.status != Utf8Status::Valid) return LineKind::Start;
  return is_visible(first.code_point) ? LineKind::Start : LineKind::Continuation;
}

bool LabelReader::read_line_of_kind(LineKind kind) {
  // What a line keeps is counted from its text, after its blanks.
  bool blanks = kind == LineKind::Continuation && file_->skip_blanks() > 0;
  line_view_ = file_->read_line_view(line_, read_size_);
  // A line of blanks alone that ends the file is an empty row.
  if (line_view_.empty() && blanks && !file_->failed()) {
    line_[0] = '\n';
    line_view_ = std::string_view(line_, 1);
  }
  return !line_view_.empty();
}

void LabelReader::settle() {
  if (taken_lines_ == 0) return;
  file_->take_buffered(static_cast<std::size_t>(ahead_ - ahead_start_), taken_lines_);
  lines_before_ += taken_lines_;
  ahead_start_ = ahead_;
  taken_lines_ = 0;
}

void LabelReader::leave_buffer() {
  settle();
  ahead_ = ahead_end_ = ahead_start_ = nullptr;
}

inline const char* LabelReader::line_end_ahead(const char* at, LineKind kind, const char*& from) const {
  // Read whole, a continuation line keeps what follows its blanks.
  from = at;
  if (ahead_whole_ && kind == LineKind::Continuation) {
    while (from != ahead_end_ && (*from == ' ' || *from == '\t')) ++from;
  }
  // The line must end within what a read takes of it as it stands.
  auto left = static_cast<std::size_t>(ahead_end_ - from);
  const void* newline = std::memchr(from, '\n', left < ahead_longest_ ? left : ahead_longest_);
  return newline == nullptr ? nullptr : static_cast<const char*>(newline) + 1;
}

inline bool LabelReader::take_ahead(LineKind kind) {
  const char* from = nullptr;
  const char* end = line_end_ahead(ahead_, kind, from);
  if (end == nullptr) return false;
  line_view_ = std::string_view(from, static_cast<std::size_t>(end - from));
  text_start_ = 0;
  ahead_ = end;
  ++taken_lines_;
  line_cut_ = false;
  line_number_ = lines_before_ + taken_lines_;
  return true;
}

bool LabelReader::refill_ahead() {
  leave_buffer();
  LineSource::Buffered buffered = file_->buffered(read_size_);
  if (buffered.text.empty()) return false;
  ahead_ = ahead_start_ = buffered.text.data();
  ahead_end_ = ahead_ + buffered.text.size();
  ahead_whole_ = buffered.whole;
  ahead_longest_ = buffered.longest;
  lines_before_ = file_->line_number();
  return true;
}

bool LabelReader::next_buffered_line(const std::array<bool, 256>& passed_over, LineKind& kind) {
  for (;;) {
    if (ahead_ == ahead_end_ && !refill_ahead()) return false;
    auto first = static_cast<unsigned char>(*ahead_);
    if (passed_over[first]) {
      // A run of lines to pass over (comments, mostly) is the file's to
      // pass over, a block at a time.
      leave_buffer();
      if (file_->skip_lines(passed_over, read_size_) < 0) return false;
      continue;
    }
    kind = buffered_kinds_[first];
    return (kind == LineKind::Start || kind == LineKind::Continuation) && take_ahead(kind);
  }
}

bool LabelReader::next_line(Skip skip, LineKind& kind) {
  // Lines passed over are judged by their first byte and never copied: most
  // of a long file can be comments.  In UTF-8, a line that begins beyond
  // ASCII is read to be judged by its first character.
  if (file_ == nullptr) return false;
  const std::array<bool, 256>& passed_over = skip == Skip::AllButStart ? all_but_start_ : comments_and_empty_;
  if (next_buffered_line(passed_over, kind)) return true;
  leave_buffer();
  bool read = next_file_line(skip, passed_over, kind);
  line_cut_ = file_->line_cut();
  line_number_ = file_->line_number();
  return read;
}

bool LabelReader::next_file_line(Skip skip, const std::array<bool, 256>& passed_over, LineKind& kind) {
  for (;;) {
    int first = file_->skip_lines(passed_over, read_size_);
    if (first < 0) return false;
    text_start_ = 0;
    if (page_ == nullptr || first < 0x80) {
      kind = kinds_[static_cast<std::size_t>(first)];
      return read_line_of_kind(kind);
    }
    line_view_ = file_->read_line_view(line_, read_size_);
    if (line_view_.empty()) return false;
    std::string_view text = line_view_;
    // A byte order mark is no text: at the start of the file, or of a file
    // that was joined to another.
    if (text.starts_with(kByteOrderMark)) {
      text_start_ = kByteOrderMark.size();
      text.remove_prefix(text_start_);
      // The byte order mark alone, at the end of the file, is no line.
      if (text.empty()) continue;
    }
    auto first_byte = static_cast<unsigned char>(text.front());
    kind = first_byte < 0x80 ? kinds_[first_byte] : kind_of_character(text);
    if (first_byte < 0x80 ? passed_over[first_byte] : skip == Skip::AllButStart && kind != LineKind::Start) continue;
    return true;
  }
}

inline RowKind LabelReader::take_row_text(std::string_view& text) const {
  // The blanks are no part of the row, nor of the characters it keeps.
  while (!text.empty()) {
    char blank = text.front();
    if (blank == ' ' || blank == '\t') {
      text.remove_prefix(1);
    } else if (blank == kNoBreakSpace.front() && no_break_space_is_blank_ && text.starts_with(kNoBreakSpace)) {
      text.remove_prefix(kNoBreakSpace.size());
    } else {
      break;
    }
  }
  if (!text.starts_with('"')) return RowKind::Centred;
  text.remove_prefix(1);
  return RowKind::Verbatim;
}

inline LabelRow LabelReader::row_of_line() const {
  std::string_view text(line_view_.data() + text_start_, line_view_.size() - text_start_);
  bool ends_line = text.ends_with('\n');
  if (ends_line) text.remove_suffix(1);
  RowKind kind = take_row_text(text);
  return LabelRow{kind, text, line_cut_, ends_line, kind == RowKind::Verbatim ? 1U : 0U, line_number_};
}

bool LabelReader::read_label() {
  // Find the start line: the one that ended the previous label, or the next.
  LineKind kind = LineKind::Start;
  if (!start_waiting_ && !next_line(Skip::AllButStart, kind)) return false;
  start_waiting_ = false;
  sink_->clear_label();
  for (int row = 0; sink_->store_line(row, row_of_line()); ++row) {
    // Most labels go on with continuation lines that lie whole in the
    // file's buffer, and end at the start line of the next that does too.
    if (ahead_ != ahead_end_) {
      LineKind next = buffered_kinds_[static_cast<unsigned char>(*ahead_)];
      if (next == LineKind::Continuation && take_ahead(LineKind::Continuation)) continue;
      if (next == LineKind::Start && take_ahead(LineKind::Start)) {
        start_waiting_ = true;
        break;
      }
    }
    if (!next_line(Skip::CommentsAndEmpty, kind)) break;
    if (kind != LineKind::Continuation) {
      start_waiting_ = true;
      break;
    }
  }
  settle();
  return true;
}

bool LabelReader::skip_label() {
  LineKind kind = LineKind::Start;
  if (!start_waiting_ && !next_line(Skip::AllButStart, kind)) return false;
  // Everything up to the next start line belongs to this label.
  start_waiting_ = next_line(Skip::AllButStart, kind);
  settle();
  return true;
}

bool LabelReader::look_ahead_plain(PlainLabel& label, int most_rows) {
  if (file_ == nullptr || most_rows <= 0) return false;
  int rows = 0;
  std::uint32_t verbatim = 0;
  if (start_waiting_) {
    // The start line that ended the label before, read whole.
    LabelRow start = row_of_line();
    if (start.cut || !start.ends_line) return false;
    label.laid[rows++] = LaidRow{start.text, true, false};
    verbatim = start.kind == RowKind::Verbatim ? 1U : 0U;
  }
  // Once the buffer ahead is all taken it is taken up again; that reads
  // nothing from the file, so the waiting start line stays where it is.
  if (ahead_ == ahead_end_ && !refill_ahead()) return false;
  const char* at = ahead_;
  const int first_line = rows;
  for (;;) {
    // The label ends where the next start line begins; what ends the
    // buffer ahead (its end, or a carriage return) leaves it untold.
    if (at == ahead_end_) return false;
    LineKind kind = buffered_kinds_[static_cast<unsigned char>(*at)];
    if (kind == LineKind::Start && rows > 0) break;
    if (kind != (rows == 0 ? LineKind::Start : LineKind::Continuation) || rows == most_rows) return false;
    const char* from = nullptr;
    const char* end = line_end_ahead(at, kind, from);
    if (end == nullptr) return false;
    std::string_view text(from, static_cast<std::size_t>(end - 1 - from));
    RowKind row_kind = take_row_text(text);
    verbatim |= static_cast<std::uint32_t>(row_kind == RowKind::Verbatim ? 1U : 0U) << rows;
    label.laid[rows++] = LaidRow{text, true, false};
    at = end;
  }
  label.rows = rows;
  label.verbatim = verbatim;
  label.end = at;
  label.lines = static_cast<std::uint64_t>(rows - first_line);
  return true;
}

void LabelReader::take_plain(const PlainLabel& label) {
  start_waiting_ = false;
  ahead_ = label.end;
  taken_lines_ += label.lines;
}
