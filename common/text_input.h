// An input text stream in the manner of a DOS text file: carriage returns are
// dropped wherever they stand and a Ctrl-Z byte ends the text as the end of
// the file does.
#ifndef STIK_COMMON_TEXT_INPUT_H
#define STIK_COMMON_TEXT_INPUT_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/byte_stream.h"
#include "common/line_source.h"

class TextInput final : public LineSource {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

  // What a read takes of a line longer than the line it is read into: the
  // next piece of it, the rest coming in further reads, each a line of its
  // own (as fgets reads); or the line whole, whatever its length, with the
  // characters that do not fit dropped.
  enum class LongLines { InPieces, Whole };

  constexpr TextInput() = default;
  constexpr explicit TextInput(ByteSource& source) : source_(&source) {}
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // Starts reading source from its beginning, taking long lines as
  // long_lines says; until a source is given there is nothing to read.
  void attach(ByteSource& source, LongLines long_lines = LongLines::InPieces);

  // Reads the characters up to and including the next newline into line and
  // returns how many there are; any byte, NUL included, is a character.  In
  // pieces, at most size - 1 of them are taken (size is at least 1), as
  // fgets does.  Whole, at most size - 1 characters before the newline are
  // kept, and the newline; what lies between is dropped, and line_cut()
  // tells that it was.  A last line that the text ends without a newline is
  // read as if it had one.  Returns 0 when nothing is left to read; a read
  // error counts as the end, and a line read only in part before it is
  // dropped.
  std::size_t read_line(char* line, std::size_t size) override {
    std::size_t length = take_line(line, size);
    last_line_ = std::string_view(line, length);
    return length;
  }
  // Reads the next line as read_line does, and returns it: a view of the
  // input's own buffer where the line lies there whole as it is to be read
  // (no carriage return in it), or else of line, which it is read into.
  // Valid until the next read.  Spares a copy of most lines.
  std::string_view read_line_view(char* line, std::size_t size) override;
  std::size_t skip_blanks() override;
  Buffered buffered(std::size_t size) override {
    if (!at_line_start_) return {};
    return {std::string_view(buffer_ + next_, carriage_return_ - next_), long_lines_ == LongLines::Whole,
            longest_as_it_stands(size)};
  }
  void take_buffered(std::size_t bytes, std::uint64_t lines) override {
    next_ += bytes;
    line_number_ += lines;
    cut_ = false;
    at_line_start_ = true;
  }
  // Whether the line read last was longer than it was kept.
  bool line_cut() const override { return cut_; }
  // Lines are counted as they begin, read or passed over; a line read in
  // pieces is one line.
  std::uint64_t line_number() const override { return line_number_; }

  // The first character that read_line would give next, as a byte from 0 to
  // 255, or -1 when nothing is left to read.  Lets a reader pass over lines
  // it has no use for without copying them.
  int peek() {
    if (next_ != carriage_return_) return static_cast<unsigned char>(buffer_[next_]);
    return peek_after_buffer();
  }
  // Passes over what read_line would read with the same size.
  void skip_line(std::size_t size) { take_line(nullptr, size); }
  // Passes over line after line, as skip_line does, for as long as the first
  // character of the next line is one that skip marks, and returns the first
  // character of the line it stops at, as peek does.
  int skip_lines(const std::array<bool, 256>& skip, std::size_t size) override;
  // True once the text has ended in a read error rather than at its end.
  bool failed() const override { return failed_; }
  // What the buffer holds of the text not yet read, as it stands in the
  // file (carriage returns included): after the first peek, the start of the
  // file, up to a block of it.  A look at what is to come, without reading it.
  std::string_view ahead() const { return std::string_view(buffer_ + next_, end_ - next_); }

 private:
  // The most bytes, its newline included, of a line that a read of size
  // takes as it stands, however long lines are read: size - 1 in pieces, as
  // fgets takes them; whole, size - 1 characters and the newline.
  std::size_t longest_as_it_stands(std::size_t size) const {
    return size - 1 + (long_lines_ == LongLines::Whole ? 1U : 0U);
  }
  // What a line is, for reading and skipping alike: read_line, or skip_line
  // when line is nullptr.
  std::size_t take_line(char* line, std::size_t size);
  // Takes the run of characters that lies in the buffer from next_ to the
  // next carriage return, up to the newline, into line after its length
  // characters: no more than fit room while the line has room; once it is
  // full, the run is dropped but for the newline.  Returns whether the run
  // ended the line.
  bool take_run(char* line, std::size_t& length, std::size_t room);
  // Ends the line being read at the end of the text, with the newline the
  // file leaves off after its last line: added to line after its length
  // characters, for which it has room.  Returns whether it was added.
  bool end_line_at_end(char* line, std::size_t& length) const;
  // peek, where a carriage return or the end of the buffer comes next.
  int peek_after_buffer();
  // Refills the buffer; returns false at the end of the text.
  bool fill();
  // Finds the next carriage return in the buffer from next_ on.
  void find_carriage_return();
  // Passes over, as skip_lines does, the lines that lie whole in the buffer
  // before the next carriage return and would be taken whole, from the one
  // at next_ (which skip marks) on, stopping at the first that skip does
  // not mark; returns false, having passed over none, when the line at
  // next_ is not one of them.
  bool skip_marked_lines(const std::array<bool, 256>& skip, std::size_t size);
  // Marks the newlines of the block for skip_marked_lines, unless they are
  // marked already from where next_ stands or before.
  void mark_block_newlines();
  // Where skip_marked_lines stands in the marks: the first byte of the word
  // it is in, and that word's marks not yet taken.
  struct NewlineScan {
    std::size_t word_start;
    std::uint64_t bits;
  };
  // Takes the next newline from scan and returns its place in the buffer,
  // or kNowhere when the block holds no more.
  std::size_t next_marked_newline(NewlineScan& scan) const;
  // Where passing over the line at at, of length characters before its
  // newline (and no carriage return), stops inside it: the first piece of
  // kept characters that skip does not mark; kNowhere when the line is
  // passed over whole, as one no longer than longest is.
  std::size_t piece_skipping_stops_at(const std::array<bool, 256>& skip, std::size_t at, std::size_t length,
                                      std::size_t kept, std::size_t longest) const;
  // No place in the buffer: what the two above give when there is none.
  static constexpr std::size_t kNowhere = SIZE_MAX;

  // A bit for each byte of the buffer that is a newline (bit i % 64 of word
  // i / 64), found on the first skip in a block, from the word that next_
  // was in then: the marks hold from word newlines_from_ on, and none do
  // while it is kNoMarks.
  static constexpr std::size_t kNoMarks = SIZE_MAX;
  std::size_t newlines_from_ = kNoMarks;
  std::uint64_t newlines_[kBlockSize / 64] = {};

  ByteSource* source_ = nullptr;
  LongLines long_lines_ = LongLines::InPieces;
  bool cut_ = false;
  std::string_view last_line_;
  std::uint64_t line_number_ = 0;
  bool at_line_start_ = true;  // the next character taken begins a line
  // The text of the buffer is [next_, end_); the next carriage return in it
  // stands at carriage_return_, which is end_ when there is none.  So
  // next_ <= carriage_return_ <= end_ always, and what lies before
  // carriage_return_ is text to take as it stands.
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::size_t carriage_return_ = 0;
  bool finished_ = false;  // end of file, Ctrl-Z or a read error seen
  bool failed_ = false;    // the end came from a read error
  bool stopped_ = false;   // the buffer ends at a Ctrl-Z: nothing more is read
  char buffer_[kBlockSize] = {};
};

#endif
