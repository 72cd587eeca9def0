// An output text stream in the manner of a DOS text file: every newline goes
// out as CR LF and nothing else is changed.  Output is gathered in one large
// block and handed to the sink a block at a time.
#ifndef STIK_COMMON_TEXT_OUTPUT_H
#define STIK_COMMON_TEXT_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/byte_stream.h"

class TextOutput {
 public:
  // Large enough that a pipe grown to 1 MiB takes several blocks at once,
  // and that the largest copy of a label fits in one.
  static constexpr std::size_t kBlockSize = std::size_t{256} * 1024;

  constexpr TextOutput() = default;
  constexpr explicit TextOutput(ByteSink& sink) : sink_(&sink) {}
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  // Starts writing to sink, with nothing buffered; until a sink is given
  // every write is lost.
  void attach(ByteSink& sink);
  // The sink written to, or nullptr before one is given: where a stage put
  // between this stream and its sink writes in turn.
  ByteSink* sink() const { return sink_; }

  // Whether a text whose newlines expanded take size bytes is repeated by
  // put_repeated in whole blocks; a larger one goes out a copy at a time.
  static constexpr bool repeats_in_blocks(std::size_t size) { return size <= kBlockSize; }

  // Writes text, each newline in it as CR LF.
  void put(std::string_view text);
  // Writes bytes as they stand: a newline among them is a byte like any
  // other and goes out alone, so that control codes reach the printer whole.
  void put_raw(std::string_view bytes);
  // Writes a signed decimal number.
  void put_number(long long value);
  // Writes text count times over.  The text is expanded once and the copies
  // go out in whole blocks, so a large count costs little more than its bytes.
  void put_repeated(std::string_view text, std::uint64_t count);
  // Room for size bytes (at most kBlockSize) at the end of what is buffered,
  // the block sent first if it lacks the room, for a caller that lays out
  // its text, CR LF and all, where it is to go out; commit then adds the
  // bytes it wrote there.  nullptr for a size larger than a block.
  char* reserve(std::size_t size) {
    if (size > kBlockSize) return nullptr;
    if (size > kBlockSize - used_) flush();
    return buffer_ + used_;
  }
  void commit(std::size_t size) { used_ += size <= kBlockSize - used_ ? size : kBlockSize - used_; }
  // Writes the size bytes that end what was committed more times over, in
  // whole blocks as put_repeated does; size is at most a block.
  void repeat_committed(std::size_t size, std::uint64_t more);

  // Hands what is buffered to the sink.
  void flush();
  // Flushes and closes the sink.  Returns true when every byte ever written
  // reached the sink and the close succeeded.
  bool finish();
  // True once any write to the sink has failed.  From then on nothing more
  // is handed to the sink: the rest of the run goes on without its output.
  bool lost() const { return lost_; }
  // The bytes written so far, newlines expanded, and of them the bytes that
  // the sink took: all that was flushed, unless the output was lost.
  std::uint64_t position() const { return handed_ + used_; }
  std::uint64_t delivered() const { return delivered_; }
  // Of the bytes the sink took, those that the reader beyond it may not have
  // taken yet (see ByteSink::unread): what a pipe or a socket still holds.
  std::uint64_t unread();
  // Waits until all but at_most of the bytes the sink took are taken by its
  // reader, or the reader has gone, which makes the output a lost one.
  ReaderWait wait_for_reader(std::uint64_t at_most);

 private:
  void write_block(const char* data, std::size_t size);
  // Appends up to count copies of the size bytes that end the buffer, as
  // many as fit in the room left, and returns how many.
  std::uint64_t repeat_last(std::size_t size, std::uint64_t count);

  ByteSink* sink_ = nullptr;
  std::size_t used_ = 0;
  bool lost_ = false;
  // The bytes handed to the sink, or dropped once it was lost, and those the
  // sink took.
  std::uint64_t handed_ = 0;
  std::uint64_t delivered_ = 0;
  char buffer_[kBlockSize] = {};
};

// Copies text to out with each newline expanded to CR LF; returns the bytes
// written.  out must have room for text.size() plus one byte per newline.
std::size_t expand_newlines(std::string_view text, char* out);
// The size of text once its newlines are expanded.
std::size_t expanded_size(std::string_view text);

#endif
