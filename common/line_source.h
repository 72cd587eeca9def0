// Where a label reader takes its lines from: the text input, or whatever
// tests put in its place.
#ifndef STIK_COMMON_LINE_SOURCE_H
#define STIK_COMMON_LINE_SOURCE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>


class LineSource {
 public:
  // Passes over line after line for as long as the first character of the
  // next line is one that skip marks, and returns the first character of the
  // line it stops at, as a byte from 0 to 255, or -1 when nothing is left.
  virtual int skip_lines(const std::array<bool, 256>& skip, std::size_t size) = 0;
  // Reads the next line into line, as TextInput::read_line does, and returns
  // its length; 0 when nothing is left to read.
  virtual std::size_t read_line(char* line, std::size_t size) = 0;
  // Reads the next line as read_line does and returns it: a view of line,
  // or of the source's own buffer where the line lies there whole, which
  // spares a copy.  Valid until the next read.
  virtual std::string_view read_line_view(char* line, std::size_t size) { return {line, read_line(line, size)}; }
  // Passes over the spaces and tabs that the next line begins with, where
  // a line is read whole, so that what a line keeps is its text after them;
  // returns how many.  Read in pieces, a line keeps its blanks as it always
  // has, and none is passed over.
  virtual std::size_t skip_blanks() { return 0; }
  // What lies ahead in the source's own buffer from the start of a line,
  // up to the next carriage return or the end of what the buffer holds, for
  // a reader to take the whole lines in it as they stand, without a call a
  // line: most lines of most files are such lines.  Empty where nothing
  // lies so (a line begun, a buffer used up, a source without a buffer);
  // whole tells whether lines are read whole (their blanks passed over
  // first) or in pieces, as skip_blanks and read_line say, and longest the
  // most bytes, its newline included, of a line that a read of size takes
  // as it stands.  Valid until the next read.
  struct Buffered {
    std::string_view text;
    bool whole = false;
    std::size_t longest = 0;
  };
  virtual Buffered buffered(std::size_t /*size*/) { return {}; }
  // Takes the first bytes of what buffered gave, which are lines whole
  // lines, as if read_line had read them: none of them cut.
  virtual void take_buffered(std::size_t /*bytes*/, std::uint64_t /*lines*/) {}
  // Whether the line read last was longer than it was kept.
  virtual bool line_cut() const = 0;
  // The number of the line read last in the file, from 1.
  virtual std::uint64_t line_number() const = 0;
  // True once the text has ended in a read error rather than at its end.
  virtual bool failed() const = 0;

 protected:
  constexpr LineSource() = default;
  ~LineSource() = default;
};

#endif
