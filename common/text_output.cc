#include "common/text_output.h"

#include <charconv>
#include <cstring>

#include "common/byte_words.h"

// Eight bytes at a time: a label is dense in newlines (a copy with many
// blank lines is little else), so they are counted where they stand rather
// than searched for one by one.
std::size_t expanded_size(std::string_view text) {
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t newlines = 0;
  std::size_t at = 0;
  for (; at + byte_words::kWordBytes <= size; at += byte_words::kWordBytes) {
    newlines += byte_words::count_marked(byte_words::bytes_equal(byte_words::load(data + at), '\n'));
  }
  for (; at < size; ++at) newlines += data[at] == '\n' ? 1U : 0U;
  return size + newlines;
}

// The text between newlines is copied whole; a run of newlines, such as a
// label's blank lines, is written out pair by pair with no search between.
std::size_t expand_newlines(std::string_view text, char* out) {
  const char* from = text.data();
  const char* const end = from + text.size();
  char* o = out;
  while (from != end) {
    const char* newline = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
    const char* stop = newline != nullptr ? newline : end;
    std::memcpy(o, from, static_cast<std::size_t>(stop - from));
    o += stop - from;
    from = stop;
    for (; from != end && *from == '\n'; ++from) {
      o[0] = '\r';
      o[1] = '\n';
      o += 2;
    }
  }
  return static_cast<std::size_t>(o - out);
}

void TextOutput::attach(ByteSink& sink) {
  sink_ = &sink;
  used_ = 0;
  lost_ = false;
  handed_ = delivered_ = 0;
}

void TextOutput::put(std::string_view text) {
  // A text that would fit in the room left even were it all newlines is
  // expanded there at once.  Others are taken in slices that are sure to
  // fit, the block filled before it goes.
  while (!text.empty()) {
    std::size_t room = kBlockSize - used_;
    if (text.size() <= room / 2) {
      used_ += expand_newlines(text, buffer_ + used_);
      return;
    }
    if (room < 2) {
      flush();
      continue;
    }
    std::size_t slice = text.size() < room ? text.size() : room;
    if (expanded_size(text.substr(0, slice)) > room) slice = room / 2;
    used_ += expand_newlines(text.substr(0, slice), buffer_ + used_);
    text.remove_prefix(slice);
  }
}

void TextOutput::put_raw(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == kBlockSize) flush();
    std::size_t room = kBlockSize - used_;
    std::size_t slice = bytes.size() < room ? bytes.size() : room;
    std::memcpy(buffer_ + used_, bytes.data(), slice);
    used_ += slice;
    bytes.remove_prefix(slice);
  }
}

void TextOutput::put_number(long long value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  put(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

std::uint64_t TextOutput::repeat_last(std::size_t size, std::uint64_t count) {
  std::uint64_t fit = (kBlockSize - used_) / size;
  std::uint64_t more = count < fit ? count : fit;
  // Double the run of copies until enough are there.
  const char* first = buffer_ + used_ - size;
  std::uint64_t have = 1;
  while (have <= more) {
    std::uint64_t now = have < more + 1 - have ? have : more + 1 - have;
    std::size_t bytes = static_cast<std::size_t>(now) * size;
    std::memcpy(buffer_ + used_, first, bytes);
    used_ += bytes;
    have += now;
  }
  return more;
}

void TextOutput::put_repeated(std::string_view text, std::uint64_t count) {
  if (text.empty() || count == 0) return;
  // Most texts go out once, into a block with room for them even were they
  // all newlines: expanded there, they need no count of their newlines
  // first.  Another is counted, and goes into the block being filled only
  // if a whole copy fits.
  if (text.size() > (kBlockSize - used_) / 2) {
    std::size_t size = expanded_size(text);
    if (!repeats_in_blocks(size)) {
      while (count-- > 0 && !lost_) put(text);
      return;
    }
    if (size > kBlockSize - used_) flush();
  }
  // One copy, then as many more as fit, copied from it; then the block goes.
  std::size_t size = expand_newlines(text, buffer_ + used_);
  // A copy is no shorter than its text, which is not empty: the divisions
  // by its size that follow rely on that, and this says so.
  if (size == 0) return;
  used_ += size;
  count -= 1 + repeat_last(size, count - 1);
  if (count == 0) return;
  flush();
  // A block of whole copies goes out as often as it is needed; what is left
  // over stays buffered at its start for what follows.
  const std::uint64_t per_block = kBlockSize / size;
  const bool whole_blocks = count >= per_block;
  used_ = expand_newlines(text, buffer_);
  repeat_last(size, (whole_blocks ? per_block : count) - 1);
  while (count >= per_block && !lost_) {
    write_block(buffer_, used_);
    count -= per_block;
  }
  // Once the output is lost, no copy of a block that was not sent is kept.
  used_ = whole_blocks && lost_ ? 0 : static_cast<std::size_t>(count) * size;
}

void TextOutput::repeat_committed(std::size_t size, std::uint64_t more) {
  if (size == 0 || more == 0 || size > used_) return;
  std::uint64_t count = more - repeat_last(size, more);
  if (count == 0) return;
  // The block goes, ending in a whole copy, which then begins the next.
  std::size_t end = used_;
  write_block(buffer_, used_);
  std::memmove(buffer_, buffer_ + end - size, size);
  used_ = size;
  const std::uint64_t per_block = kBlockSize / size;
  const bool whole_blocks = count >= per_block;
  repeat_last(size, (whole_blocks ? per_block : count) - 1);
  while (count >= per_block && !lost_) {
    write_block(buffer_, used_);
    count -= per_block;
  }
  // Once the output is lost, no copy of a block that was not sent is kept.
  used_ = whole_blocks && lost_ ? 0 : static_cast<std::size_t>(count) * size;
}

void TextOutput::write_block(const char* data, std::size_t size) {
  handed_ += size;
  if (lost_ || size == 0) return;
  std::size_t taken = sink_ != nullptr ? sink_->write(data, size) : 0;
  delivered_ += taken;
  if (taken != size) lost_ = true;
}

void TextOutput::flush() {
  write_block(buffer_, used_);
  used_ = 0;
}

bool TextOutput::finish() {
  flush();
  bool closed = sink_ != nullptr && sink_->close();
  return closed && !lost_;
}

std::uint64_t TextOutput::unread() {
  if (sink_ == nullptr) return 0;
  std::uint64_t count = lost_ ? sink_->unread_when_lost() : sink_->unread();
  return count < delivered_ ? count : delivered_;
}

ReaderWait TextOutput::wait_for_reader(std::uint64_t at_most) {
  if (sink_ == nullptr || lost_) return ReaderWait::Gone;
  ReaderWait wait = sink_->wait_for_reader(at_most);
  if (wait == ReaderWait::Gone) lost_ = true;
  return wait;
}
