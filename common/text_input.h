// An input text stream in the manner of a DOS text file: carriage returns are
// dropped wherever they stand and a Ctrl-Z byte ends the text as the end of
// the file does.
#ifndef STIK_COMMON_TEXT_INPUT_H
#define STIK_COMMON_TEXT_INPUT_H

#include <cstddef>

#include "common/byte_stream.h"

class TextInput {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

  constexpr explicit TextInput(ByteSource& source) : source_(&source) {}
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // Reads the characters up to and including the next newline, but at most
  // size - 1 of them, into line, as fgets does, and returns how many there
  // are; any byte, NUL included, is a character.  Returns 0 when nothing is
  // left to read; a read error counts as the end, and a line read only in
  // part before it is dropped.
  std::size_t read_line(char* line, std::size_t size);

 private:
  // Refills the buffer; returns false at the end of the text.
  bool fill();

  ByteSource* source_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool finished_ = false;  // end of file, Ctrl-Z or a read error seen
  bool failed_ = false;    // the end came from a read error
  char buffer_[kBlockSize] = {};
};

#endif
