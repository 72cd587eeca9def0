#include "common/text_input.h"

#include <cstring>

namespace {

constexpr char kCtrlZ = '\x1A';

const char* find(const char* from, const char* to, char c) {
  return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(to - from)));
}

}  // namespace

bool TextInput::fill() {
  if (finished_ || stopped_) {
    finished_ = true;
    return false;
  }
  long got = source_->read(buffer_, sizeof buffer_);
  if (got <= 0) {
    finished_ = true;
    failed_ = got < 0;
    return false;
  }
  next_ = 0;
  end_ = static_cast<std::size_t>(got);
  // Nothing after a Ctrl-Z is text, however much of the file is left: the
  // buffer ends there, and no more is read.
  if (const char* stop = find(buffer_, buffer_ + end_, kCtrlZ)) {
    end_ = static_cast<std::size_t>(stop - buffer_);
    stopped_ = true;
  }
  find_carriage_return();
  // A block that begins with its Ctrl-Z holds no text at all.
  finished_ = end_ == 0;
  return !finished_;
}

void TextInput::find_carriage_return() {
  const char* found = find(buffer_ + next_, buffer_ + end_, '\r');
  carriage_return_ = found != nullptr ? static_cast<std::size_t>(found - buffer_) : end_;
}

int TextInput::peek_after_buffer() {
  for (;;) {
    if (next_ == end_ && !fill()) return -1;
    if (carriage_return_ < next_) find_carriage_return();
    if (next_ != carriage_return_) return static_cast<unsigned char>(buffer_[next_]);
    // A carriage return is dropped wherever it stands.
    ++next_;
    find_carriage_return();
  }
}

const char* TextInput::plain_line_end(std::size_t size) const {
  std::size_t plain = carriage_return_ - next_;
  const char* from = buffer_ + next_;
  return find(from, from + (plain < size - 1 ? plain : size - 1), '\n');
}

void TextInput::skip_line(std::size_t size) {
  // Most lines end in the buffer before the size runs out, with no carriage
  // return in them or only the one before their newline.
  if (size > 0) {
    if (const char* newline = plain_line_end(size)) {
      next_ = static_cast<std::size_t>(newline - buffer_) + 1;
      return;
    }
    if (carriage_return_ - next_ < size - 1 && carriage_return_ + 1 < end_ && buffer_[carriage_return_ + 1] == '\n') {
      next_ = carriage_return_ + 2;
      find_carriage_return();
      return;
    }
  }
  take_line(nullptr, size);
}

int TextInput::skip_lines(const std::array<bool, 256>& skip, std::size_t size) {
  for (;;) {
    // Within the buffer and short of the next carriage return, a line is
    // judged and passed over here, with no call but the search for its end.
    while (next_ < carriage_return_) {
      auto first = static_cast<unsigned char>(buffer_[next_]);
      if (!skip[first]) return first;
      const char* newline = plain_line_end(size);
      if (newline == nullptr) break;
      next_ = static_cast<std::size_t>(newline - buffer_) + 1;
    }
    int first = peek();
    if (first < 0 || !skip[static_cast<unsigned char>(first)]) return first;
    skip_line(size);
  }
}

std::size_t TextInput::take_line(char* line, std::size_t size) {
  if (size == 0) return 0;
  std::size_t length = 0;
  // Each pass takes the run of characters that lies in the buffer and fits
  // the line, up to the newline or the next carriage return, which is
  // dropped and not counted.  Most lines are taken whole by the first pass.
  while (length + 1 < size) {
    if (next_ == end_ && !fill()) break;
    if (carriage_return_ < next_) find_carriage_return();
    const char* from = buffer_ + next_;
    std::size_t room = size - 1 - length;
    std::size_t plain = carriage_return_ - next_;
    const char* to = from + (plain < room ? plain : room);
    const char* newline = find(from, to, '\n');
    if (newline != nullptr) to = newline + 1;

    auto run = static_cast<std::size_t>(to - from);
    if (line != nullptr) std::memcpy(line + length, from, run);
    length += run;
    next_ += run;
    if (newline != nullptr) break;
    if (next_ == carriage_return_ && next_ < end_) {
      ++next_;
      find_carriage_return();
    }
  }
  if (failed_) return 0;
  return length;
}
