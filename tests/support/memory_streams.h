// In-memory sinks and sources for the tests of the text streams and of the
// code that writes and reads through them.
#ifndef STIK_TESTS_SUPPORT_MEMORY_STREAMS_H
#define STIK_TESTS_SUPPORT_MEMORY_STREAMS_H

#include <cstring>
#include <string>
#include <utility>

#include "common/byte_stream.h"

// Keeps what is written.  After fail_after bytes every write fails, as a
// full disk takes what fits and no more.
class MemorySink final : public ByteSink {
 public:
  std::size_t write(const char* data, std::size_t size) override {
    ++writes;
    std::size_t room = bytes.size() < fail_after ? fail_after - bytes.size() : 0;
    std::size_t taken = size < room ? size : room;
    bytes.append(data, taken);
    if (taken < size) failed = true;
    return taken;
  }
  bool close() override {
    closed = true;
    return close_result && !failed;
  }

  std::string bytes;
  std::size_t fail_after = std::string::npos;
  bool close_result = true;
  bool closed = false;
  bool failed = false;
  int writes = 0;
};

// Serves text in reads of at most chunk bytes; after fail_at bytes a read
// fails.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string text, std::size_t chunk = 4096)
      : text_(std::move(text)), chunk_(chunk) {}
  long read(char* data, std::size_t size) override {
    if (offset_ >= fail_at) return -1;
    std::size_t n = text_.size() - offset_;
    if (n > size) n = size;
    if (n > chunk_) n = chunk_;
    if (n > fail_at - offset_) n = fail_at - offset_;
    std::memcpy(data, text_.data() + offset_, n);
    offset_ += n;
    ++reads;
    return static_cast<long>(n);
  }
  bool rewind() override {
    if (!rewinds) return false;
    offset_ = 0;
    return true;
  }
  std::size_t offset() const { return offset_; }

  std::size_t fail_at = std::string::npos;
  int reads = 0;
  bool rewinds = true;  // as a file on disk does; false for a pipe

 private:
  std::string text_;
  std::size_t chunk_;
  std::size_t offset_ = 0;
};

#endif
