#include "common/text_input.h"

namespace {

constexpr char kCtrlZ = '\x1A';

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

bool TextInput::read_line(char* line, std::size_t size) {
  if (size == 0) return false;
  std::size_t length = 0;
  while (length + 1 < size) {
    if (next_ == end_ && !fill()) break;
    char c = buffer_[next_++];
    if (c == '\r') continue;
    if (c == kCtrlZ) {
      // Nothing after a Ctrl-Z is text, however much of the file is left.
      finished_ = true;
      next_ = end_;
      break;
    }
    line[length++] = c;
    if (c == '\n') break;
  }
  line[length] = '\0';
  if (failed_) return false;
  return length > 0;
}
