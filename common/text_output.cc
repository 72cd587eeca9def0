#include "common/text_output.h"

#include <algorithm>
#include <charconv>
#include <cstring>

// A byte at a time: labels are dense in newlines (a copy with many blank
// lines is little else), where searching for the next one would cost more
// than it saves, and each text is expanded once however often it is written.
std::size_t expanded_size(std::string_view text) {
  return text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::size_t expand_newlines(std::string_view text, char* out) {
  char* o = out;
  for (char c : text) {
    if (c == '\n') *o++ = '\r';
    *o++ = c;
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
  // Worst case every byte is a newline and doubles; take the text in slices
  // that are sure to fit in the room left.
  while (!text.empty()) {
    std::size_t room = kBlockSize - used_;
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
    std::size_t room = kBlockSize - used_;
    if (room == 0) {
      flush();
      continue;
    }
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

void TextOutput::append_copies(std::string_view text, std::size_t size, std::uint64_t count) {
  if (count == 0) return;
  char* first = buffer_ + used_;
  expand_newlines(text, first);
  used_ += size;
  // Double the run of copies until enough are there.
  std::uint64_t have = 1;
  while (have < count) {
    std::uint64_t more = have < count - have ? have : count - have;
    std::size_t bytes = static_cast<std::size_t>(more) * size;
    std::memcpy(buffer_ + used_, first, bytes);
    used_ += bytes;
    have += more;
  }
}

void TextOutput::put_repeated(std::string_view text, std::uint64_t count) {
  if (text.empty() || count == 0) return;
  std::size_t size = expanded_size(text);
  if (!repeats_in_blocks(size)) {
    while (count-- > 0 && !lost_) put(text);
    return;
  }
  // Top up the block that is being filled, then send it.
  std::uint64_t fit = (kBlockSize - used_) / size;
  std::uint64_t now = fit < count ? fit : count;
  append_copies(text, size, now);
  count -= now;
  if (count == 0) return;
  flush();
  // A block of whole copies goes out as often as it is needed; the rest stays
  // buffered for what follows.
  std::uint64_t per_block = kBlockSize / size;
  if (count >= per_block) {
    append_copies(text, size, per_block);
    while (count >= per_block && !lost_) {
      write_block(buffer_, used_);
      count -= per_block;
    }
    used_ = 0;
    if (lost_) return;
  }
  append_copies(text, size, count);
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
