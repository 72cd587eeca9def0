#include "common/text_input.h"

#include <bit>
#include <cstring>

#include "common/newline_marks.h"

namespace {

constexpr char kCtrlZ = '\x1A';

const char* find(const char* from, std::size_t size, char c) {
  return static_cast<const char*>(std::memchr(from, c, size));
}

}  // namespace

void TextInput::attach(ByteSource& source, LongLines long_lines) {
  source_ = &source;
  long_lines_ = long_lines;
  cut_ = false;
  last_line_ = {};
  line_number_ = 0;
  at_line_start_ = true;
  next_ = end_ = carriage_return_ = 0;
  finished_ = failed_ = stopped_ = false;
  newlines_from_ = kNoMarks;
}

bool TextInput::fill() {
  long got = finished_ || stopped_ || source_ == nullptr ? 0 : source_->read(buffer_, sizeof buffer_);
  next_ = 0;
  newlines_from_ = kNoMarks;
  if (got <= 0) {
    // Whatever the buffer held is used up; nothing of it may be taken again.
    end_ = carriage_return_ = 0;
    finished_ = true;
    failed_ = failed_ || got < 0;
    return false;
  }
  end_ = static_cast<std::size_t>(got);
  // Nothing after a Ctrl-Z is text, however much of the file is left: the
  // buffer ends there, and no more is read.
  if (const char* stop = find(buffer_, end_, kCtrlZ)) {
    end_ = static_cast<std::size_t>(stop - buffer_);
    stopped_ = true;
  }
  find_carriage_return();
  // A block that begins with its Ctrl-Z holds no text at all.
  finished_ = end_ == 0;
  return !finished_;
}

void TextInput::find_carriage_return() {
  const char* found = find(buffer_ + next_, end_ - next_, '\r');
  carriage_return_ = found != nullptr ? static_cast<std::size_t>(found - buffer_) : end_;
}

bool TextInput::end_line_at_end(char* line, std::size_t& length) const {
  // A last line that the file leaves without its newline (as many editors
  // save it) is read as if it had one, so that it is laid out as every other
  // line is; a read error leaves the line unread as it always has.
  if (failed_ || (length == 0 && at_line_start_)) return false;
  if (line != nullptr) line[length] = '\n';
  ++length;
  return true;
}

int TextInput::peek_after_buffer() {
  for (;;) {
    if (next_ == end_ && !fill()) return -1;
    if (next_ != carriage_return_) return static_cast<unsigned char>(buffer_[next_]);
    // A carriage return is dropped wherever it stands.
    ++next_;
    find_carriage_return();
  }
}

std::string_view TextInput::read_line_view(char* line, std::size_t size) {
  if (next_ < carriage_return_) {
    std::size_t plain = carriage_return_ - next_;
    const char* from = buffer_ + next_;
    const std::size_t longest = longest_as_it_stands(size);
    const char* newline = find(from, plain < longest ? plain : longest, '\n');
    if (newline != nullptr) {
      std::size_t length = static_cast<std::size_t>(newline - from) + 1;
      if (!failed_) {
        next_ += length;
        cut_ = false;
        line_number_ += at_line_start_ ? 1U : 0U;
        at_line_start_ = true;
        last_line_ = std::string_view(from, length);
        return last_line_;
      }
    }
  }
  std::size_t length = read_line(line, size);
  return std::string_view(line, length);
}

std::size_t TextInput::skip_blanks() {
  if (long_lines_ != LongLines::Whole) return 0;
  std::size_t count = 0;
  for (int c = peek(); c == ' ' || c == '\t'; c = peek()) {
    // The blanks begin the line, which is counted as it begins.
    line_number_ += at_line_start_ ? 1U : 0U;
    at_line_start_ = false;
    // Those that lie in the buffer before a carriage return go at once.
    std::size_t from = next_;
    while (next_ < carriage_return_ && (buffer_[next_] == ' ' || buffer_[next_] == '\t')) ++next_;
    count += next_ - from;
  }
  return count;
}

// skip_lines, skip_marked_lines and mark_newlines, the loops that pass over
// a file's comments, begin on a cache line, so that where the linker happens
// to put them does not move their speed: the same instructions ran a tenth
// slower on the development machine once other code had moved them.
[[gnu::aligned(64)]] int TextInput::skip_lines(const std::array<bool, 256>& skip, std::size_t size) {
  for (;;) {
    int first = peek();
    if (first < 0 || !skip[static_cast<std::size_t>(first)]) return first;
    if (!skip_marked_lines(skip, size)) take_line(nullptr, size);
  }
}

// A block's newlines are marked on its first skip, from the word that
// next_ is in then: the marks serve every later skip in the block, which
// starts further on.
void TextInput::mark_block_newlines() {
  if (newlines_from_ != kNoMarks && next_ / 64 >= newlines_from_) return;
  newlines_from_ = next_ / 64;
  mark_newlines(buffer_ + newlines_from_ * 64, end_ - newlines_from_ * 64, newlines_ + newlines_from_);
}

// The marks are taken a word at a time, the lowest bit first, so that each
// newline costs one step however far it lies from the last.
std::size_t TextInput::next_marked_newline(NewlineScan& scan) const {
  while (scan.bits == 0) {
    scan.word_start += 64;
    if (scan.word_start >= end_) return kNowhere;
    scan.bits = newlines_[scan.word_start / 64];
  }
  const std::size_t newline = scan.word_start + static_cast<std::size_t>(std::countr_zero(scan.bits));
  scan.bits &= scan.bits - 1;
  return newline;
}

// In pieces, a line longer than longest is passed over a piece of kept
// characters at a time, for as long as each piece begins with a character
// that skip marks: the skipping stops inside it at the first piece that
// does not, or passes over it whole when every piece does.
std::size_t TextInput::piece_skipping_stops_at(const std::array<bool, 256>& skip, std::size_t at,
                                               std::size_t length, std::size_t kept, std::size_t longest) const {
  if (length <= longest) return kNowhere;
  const std::size_t newline = at + length;
  std::size_t piece = at + kept;
  while (skip[static_cast<unsigned char>(buffer_[piece])] && newline - piece > longest) piece += kept;
  return skip[static_cast<unsigned char>(buffer_[piece])] ? kNowhere : piece;
}

// A file of comments is mostly short lines, where a search for each line's
// end would cost more than the line: the newlines of the block are marked
// in one pass, and each line is passed over by looking up its first byte.
[[gnu::aligned(64)]] bool TextInput::skip_marked_lines(const std::array<bool, 256>& skip, std::size_t size) {
  // A line read in part, one with a carriage return inside it (but for
  // one just before its newline), and one across the end of the block are
  // left to take_line.
  const bool whole = long_lines_ == LongLines::Whole;
  const std::size_t kept = size - 1;  // the characters a line can keep
  if (!at_line_start_ || (!whole && kept == 0)) return false;
  mark_block_newlines();
  // The longest line, before its newline, that is passed over here.
  const std::size_t longest = whole ? SIZE_MAX : kept - 1;
  std::size_t limit = carriage_return_;  // the lines end before it, or with a CR LF there
  std::size_t at = next_;
  std::uint64_t lines = 0;
  std::size_t last_length = 0;  // of the last line passed over
  bool in_line = false;         // the skipping stopped inside a line
  NewlineScan scan{at / 64 * 64, newlines_[at / 64] & (~std::uint64_t{0} << (at % 64))};
  for (;;) {
    const std::size_t newline = next_marked_newline(scan);
    if (newline == kNowhere) break;
    // A carriage return just before the newline is dropped, as everywhere;
    // one within the line is left to take_line, as is one after a line
    // that is to be passed over in pieces.
    const bool crlf = newline > limit;
    const std::size_t length = newline - at - (crlf ? 1U : 0U);  // the characters before the newline
    if (crlf && (newline != limit + 1 || length > longest)) break;
    const std::size_t stop = piece_skipping_stops_at(skip, at, length, kept, longest);
    if (stop != kNowhere) {
      at = stop;
      ++lines;
      in_line = true;
      break;
    }
    last_length = length;
    ++lines;
    at = newline + 1;
    if (crlf) {
      next_ = at;
      find_carriage_return();
      limit = carriage_return_;
    }
    if (at == limit || !skip[static_cast<unsigned char>(buffer_[at])]) break;
  }
  if (lines == 0) return false;
  next_ = at;
  line_number_ += lines;
  cut_ = whole && last_length > kept;
  at_line_start_ = !in_line;
  return true;
}

bool TextInput::take_run(char* line, std::size_t& length, std::size_t room) {
  const char* from = buffer_ + next_;
  std::size_t plain = carriage_return_ - next_;
  std::size_t left = room - length;
  std::size_t span = left > 0 && plain > left ? left : plain;
  const char* newline = find(from, span, '\n');
  std::size_t run = newline != nullptr ? static_cast<std::size_t>(newline - from) + 1 : span;
  next_ += run;
  if (left > 0) {
    if (line != nullptr) std::memcpy(line + length, from, run);
    length += run;
    return newline != nullptr;
  }
  // The line is full: what lies before its newline is dropped.
  cut_ = cut_ || run > (newline != nullptr ? 1U : 0U);
  if (newline == nullptr) return false;
  if (line != nullptr) line[length] = '\n';
  ++length;
  return true;
}

std::size_t TextInput::take_line(char* line, std::size_t size) {
  std::size_t length = 0;
  const std::size_t room = size - 1;  // the characters the line can take
  const bool whole = long_lines_ == LongLines::Whole;
  cut_ = false;
  std::uint64_t started = line_number_ + (at_line_start_ ? 1U : 0U);
  bool ended = false;  // the line's newline was taken
  // Each pass takes the run of characters that lies in the buffer before the
  // next carriage return, up to the newline, and while the line has room, no
  // more than fits; most lines are taken by the first pass.  A whole line
  // that no longer fits is passed over to its newline, which is kept.
  for (;;) {
    if (length == room && !whole) break;
    if (next_ == end_ && !fill()) {
      ended = end_line_at_end(line, length);
      break;
    }
    if (next_ == carriage_return_) {
      ++next_;
      find_carriage_return();
      continue;
    }
    ended = take_run(line, length, room);
    if (ended) break;
  }
  if (failed_) return 0;
  if (length > 0) {
    line_number_ = started;
    // A piece that stops short of its line's newline leaves the rest of the
    // line to come.
    at_line_start_ = ended;
  }
  return length;
}
