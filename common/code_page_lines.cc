#include "common/code_page_lines.h"

#include <cstring>
#include <string_view>

void CodePageLines::attach(TextInput& raw, const CodePage& page) {
  raw_ = &raw;
  page_ = &page;
  no_break_space_ = code_page_no_break_space(page);
  at_start_ = true;
  converted_ready_ = false;
  cut_ = false;
  converted_size_ = 0;
  marked_ = 0;
  as_read_ = {};
}

bool CodePageLines::starts_label(unsigned char byte) const {
  return page_ != nullptr && code_page_starts_label(*page_, byte);
}

std::size_t CodePageLines::convert_next_line(char* out) {
  for (;;) {
    if (raw_ == nullptr) return 0;
    std::string_view text = raw_->read_line_view(raw_line_, sizeof raw_line_);
    if (text.empty()) return 0;
    if (at_start_ && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    at_start_ = false;
    as_read_ = text;
    bool newline = !text.empty() && text.back() == '\n';
    if (newline) text.remove_suffix(1);
    Conversion done = convert_to_code_page(*page_, text, std::span<char>(out, kMaxCharacters),
                                           std::span<ConversionMark>(marks_));
    std::size_t size = done.produced;
    marked_ = done.marked;
    cut_ = raw_->line_cut() || done.consumed < text.size();
    if (newline) out[size++] = '\n';
    // A first line that was the byte order mark alone, at the end of the
    // file, is no line.
    if (size == 0) continue;
    // No-break spaces at the front are leading blanks, as spaces are.
    for (std::size_t i = 0; i < size; ++i) {
      auto byte = static_cast<unsigned char>(out[i]);
      if (static_cast<int>(byte) == no_break_space_) {
        out[i] = ' ';
      } else if (byte != ' ' && byte != '\t') {
        break;
      }
    }
    return size;
  }
}

int CodePageLines::skip_lines(const std::array<bool, 256>& skip, std::size_t /*size*/) {
  for (;;) {
    if (!converted_ready_) {
      // A line that begins with an ASCII byte begins with it in the page
      // too: it is judged, and passed over, as it stands, unconverted.
      int first = raw_ != nullptr ? raw_->peek() : -1;
      if (first < 0) return -1;
      if (first < 0x80) {
        at_start_ = false;
        if (!skip[static_cast<std::size_t>(first)]) return first;
        raw_->skip_line(sizeof raw_line_);
        continue;
      }
      converted_size_ = convert_next_line(converted_);
      if (converted_size_ == 0) return -1;
      converted_ready_ = true;
    }
    auto first = static_cast<unsigned char>(converted_[0]);
    if (!skip[first]) return first;
    converted_ready_ = false;
  }
}

std::size_t CodePageLines::read_line(char* line, std::size_t size) {
  // A line converted to be judged by its first character is handed on;
  // any other is converted where it is wanted.
  if (converted_ready_) {
    converted_ready_ = false;
    std::size_t length = converted_size_ < size ? converted_size_ : size;
    std::memcpy(line, converted_, length);
    return length;
  }
  if (size > kMaxCharacters) return convert_next_line(line);
  std::size_t length = convert_next_line(converted_);
  length = length < size ? length : size;
  std::memcpy(line, converted_, length);
  return length;
}
