// Where a label reader takes its lines from: the text input itself, or a
// stage between them (a code page's conversion) that hands on each line as
// the reader is to see it, one byte a character.
#ifndef STIK_COMMON_LINE_SOURCE_H
#define STIK_COMMON_LINE_SOURCE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/code_page.h"

class LineSource {
 public:
  // Passes over line after line for as long as the first character of the
  // next line is one that skip marks, and returns the first character of the
  // line it stops at, as a byte from 0 to 255, or -1 when nothing is left.
  virtual int skip_lines(const std::array<bool, 256>& skip, std::size_t size) = 0;
  // Reads the next line into line, as TextInput::read_line does, and returns
  // its length; 0 when nothing is left to read.
  virtual std::size_t read_line(char* line, std::size_t size) = 0;
  // Whether the line read last was longer than it was kept.
  virtual bool line_cut() const = 0;
  // The line read last as it stands in the file, before any conversion:
  // what read_line gave, for a file read as it stands.
  virtual std::string_view line_as_read() const = 0;
  // The number of the line read last in the file, from 1.
  virtual std::uint64_t line_number() const = 0;
  // True once the text has ended in a read error rather than at its end.
  virtual bool failed() const = 0;
  // The characters of the line read last that had to be printed as "?", by
  // their place in the line.
  virtual std::span<const ConversionMark> line_marks() const { return {}; }
  // Whether a line that begins with byte, from 0x80 up, starts a label: a
  // letter, digit or symbol of the code page the lines are in.  In a file
  // read as it stands, no such byte does.
  virtual bool starts_label(unsigned char /*byte*/) const { return false; }

 protected:
  constexpr LineSource() = default;
  ~LineSource() = default;
};

#endif
