#include "common/text_input.h"

#include <cstring>

namespace {

constexpr char kCtrlZ = '\x1A';

const char* find(const char* from, const char* to, char c) {
  return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(to - from)));
}

}  // namespace

bool TextInput::fill() {
  if (finished_) return false;
  long got = source_->read(buffer_, sizeof buffer_);
  if (got <= 0) {
    finished_ = true;
    failed_ = got < 0;
    return false;
  }
  next_ = 0;
  end_ = static_cast<std::size_t>(got);
  return true;
}

std::size_t TextInput::read_line(char* line, std::size_t size) {
  if (size == 0) return 0;
  std::size_t length = 0;
  // Each pass takes the run of plain characters that lies in the buffer and
  // fits the line, up to the newline, a carriage return or a Ctrl-Z.
  while (length + 1 < size) {
    if (next_ == end_ && !fill()) break;
    const char* from = buffer_ + next_;
    std::size_t room = size - 1 - length;
    const char* to = from + (end_ - next_ < room ? end_ - next_ : room);
    const char* newline = find(from, to, '\n');
    if (newline != nullptr) to = newline + 1;
    const char* stop = find(from, to, kCtrlZ);
    if (stop != nullptr) to = stop;
    const char* carriage_return = find(from, to, '\r');
    if (carriage_return != nullptr) to = carriage_return;

    auto run = static_cast<std::size_t>(to - from);
    std::memcpy(line + length, from, run);
    length += run;
    next_ += run;
    if (carriage_return != nullptr) {
      ++next_;  // dropped, and not counted toward the line
    } else if (stop != nullptr) {
      // Nothing after a Ctrl-Z is text, however much of the file is left.
      finished_ = true;
      next_ = end_;
      break;
    } else if (newline != nullptr) {
      break;
    }
  }
  if (failed_) return 0;
  return length;
}
