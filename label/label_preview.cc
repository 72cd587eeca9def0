#include "label/label_preview.h"

#include <cstring>

#include "common/utf8.h"

using namespace preview_glyphs;

char32_t preview_character(const CodePage* page, unsigned char byte) {
  if (byte < 0x20) return U'\u2400' + byte;
  if (byte == 0x7F) return U'\u2421';
  if (byte < 0x80) return byte;
  if (page == nullptr) return kUnknown;
  char32_t character = code_page_character(*page, byte);
  return character != kNoCharacter ? character : kUnknown;
}

bool LabelPreview::start(TextOutput& labels, const CodePage* page) {
  ByteSink* next = labels.sink();
  if (next == nullptr) return false;
  labels_ = &labels;
  page_ = page;
  shown_.attach(*next);
  in_mark_ = false;
  received_ = 0;
  line_size_ = 0;
  line_in_labels_ = false;
  rows_taken_ = 0;
  labels_shown_ = false;
  shown_size_ = 0;
  labels.attach(*this);
  return true;
}

void LabelPreview::placed(const PlacedLabels& labels) {
  // The bytes of the row before must all be in before this row's begin;
  // those the output could not take never come.
  if (in_mark_ && labels_ != nullptr) labels_->flush();
  if (line_size_ > 0) end_line();
  if (in_mark_) end_repeat();
  mark_ = labels;
  in_mark_ = labels.repeats > 0 && labels.bytes > 0;
  repeats_left_ = labels.repeats;
  repeat_start_ = labels.position;
  repeat_end_ = labels.position + labels.bytes;
}

std::size_t LabelPreview::write(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    bool in_labels = in_mark_ && received_ >= repeat_start_ && received_ < repeat_end_;
    if (in_labels != line_in_labels_ && line_size_ > 0) end_line();
    line_in_labels_ = in_labels;
    if (line_size_ < kLineCapacity) line_[line_size_++] = data[i];
    if (data[i] == '\n') end_line();
    ++received_;
    if (in_labels && received_ == repeat_end_) {
      if (line_size_ > 0) end_line();
      end_repeat();
      if (--repeats_left_ > 0) {
        repeat_start_ = repeat_end_;
        repeat_end_ += mark_.bytes;
      } else {
        in_mark_ = false;
      }
    }
  }
  // What is shown goes out as it is made, so that a lost output is known
  // to the labels stream as soon as to the printer's.
  shown_.flush();
  return shown_.lost() ? 0 : size;
}

bool LabelPreview::close() {
  if (line_size_ > 0) end_line();
  if (in_mark_) end_repeat();
  in_mark_ = false;
  return shown_.finish();
}

void LabelPreview::end_line() {
  // The printer's line end is CR LF; the line shown has one of its own.
  std::string_view line(line_, line_size_);
  if (line.ends_with('\n')) line.remove_suffix(1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  line_size_ = 0;
  if (!line_in_labels_) {
    show_plain(line);
  } else if (rows_taken_ < layout_.label.lines && rows_taken_ < MAX_LINES) {
    if (!line.empty()) std::memcpy(rows_[rows_taken_], line.data(), line.size());
    row_sizes_[rows_taken_++] = line.size();
    if (rows_taken_ == layout_.label.lines) show_labels();
  } else {
    if (!labels_shown_) show_labels();
    show_plain(line);
  }
}

void LabelPreview::end_repeat() {
  if (!labels_shown_) show_labels();
  rows_taken_ = 0;
  labels_shown_ = false;
}

void LabelPreview::show_labels() {
  labels_shown_ = true;
  std::size_t place_width = layout_.label.columns + 2 + layout_.gap;
  // Each number above its label's left edge, a blank at least between it
  // and the one before when the labels are too narrow for their numbers.
  std::size_t column = 0;
  for (int place = 0; place < mark_.places && place < kMaxAcross; ++place) {
    std::size_t at = static_cast<std::size_t>(place) * place_width;
    if (place > 0 && at <= column) at = column + 1;
    for (; column < at; ++column) add(' ');
    char digits[24];
    std::size_t count = 0;
    auto number = static_cast<unsigned long long>(mark_.labels[place] < 0 ? 0 : mark_.labels[place]);
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number > 0);
    while (count > 0) {
      add(static_cast<unsigned char>(digits[--count]));
      ++column;
    }
  }
  put_shown();
  show_edge(kTopLeft, kTopRight);
  for (std::size_t row = 0; row < layout_.label.lines && row < MAX_LINES; ++row) {
    show_row(row, row < rows_taken_ ? std::string_view(rows_[row], row_sizes_[row]) : std::string_view());
  }
  show_edge(kBottomLeft, kBottomRight);
}

void LabelPreview::show_edge(char32_t left, char32_t right) {
  for (int place = 0; place < layout_.across; ++place) {
    add(left);
    for (std::size_t column = 0; column < layout_.label.columns; ++column) add(kHorizontal);
    add(right);
    if (place + 1 < layout_.across) {
      for (std::size_t column = 0; column < layout_.gap; ++column) add(' ');
    }
  }
  put_shown();
}

void LabelPreview::show_row(std::size_t row, std::string_view line) {
  std::size_t columns = layout_.label.columns;
  auto byte_at = [&](std::size_t at) { return at < line.size() ? static_cast<unsigned char>(line[at]) : ' '; };
  for (int place = 0; place < layout_.across; ++place) {
    std::size_t from = static_cast<std::size_t>(place) * (columns + layout_.gap);
    std::size_t end = from + columns;
    bool last = place + 1 == layout_.across;
    bool cut = place < mark_.places && place < kMaxAcross && (mark_.cut_rows[place] >> row & 1U) != 0;
    // A cut row is marked just after its last character: at the label's
    // right edge, or past it where the row ran on beyond the label.
    bool runs_on = last && line.size() > end;
    add(kVertical);
    for (std::size_t at = from; at < end; ++at) add_byte(byte_at(at));
    add(cut && !runs_on ? kCut : kVertical);
    if (!last) {
      for (std::size_t at = end; at < end + layout_.gap; ++at) add_byte(byte_at(at));
    } else if (runs_on) {
      for (std::size_t at = end; at < line.size(); ++at) add_byte(byte_at(at));
      if (cut) add(kCut);
    }
  }
  put_shown();
}

void LabelPreview::show_plain(std::string_view line) {
  for (char byte : line) add_byte(static_cast<unsigned char>(byte));
  put_shown();
}

void LabelPreview::add(char32_t character) {
  if (kShownCapacity - shown_size_ < kMaxUtf8Length + 1) return;
  shown_size_ += encode_utf8(character, shown_line_ + shown_size_);
}

void LabelPreview::put_shown() {
  shown_line_[shown_size_++] = '\n';
  shown_.put(std::string_view(shown_line_, shown_size_));
  shown_size_ = 0;
}
