// The label file reader: which lines of a label file make a label.
//
// A label starts at a line whose first byte lies from "!" to DEL and is not
// ";" (a start line) and goes on with the lines that begin with any other
// byte: a blank, a control character or a byte from 0x80 up (continuation
// lines).  Lines that begin with ";" are comments and empty lines are
// skipped.  The next start line ends the label and begins the next one.  In
// a file converted to a code page, a line that begins with a letter, digit
// or symbol of the page from 0x80 up starts a label too.
#ifndef STIK_LABEL_LABEL_READER_H
#define STIK_LABEL_LABEL_READER_H

#include <array>
#include <cstddef>

#include "common/line_source.h"
#include "label/label_image.h"
#include "label/limits.h"

class LabelReader {
 public:
  enum class LineKind { Comment, Empty, Start, Continuation };

  // Reads into sink, the label image that lays out each line read or
  // whatever else takes a label's lines.
  constexpr explicit LabelReader(LineSink& sink) : sink_(&sink) {}
  LabelReader(const LabelReader&) = delete;
  LabelReader& operator=(const LabelReader&) = delete;

  // Starts reading the lines of file, from its start; until a file is given
  // there is nothing to read.
  void attach(LineSource& file);

  // Reads the next label of the file into the sink, from its start line to
  // the next start line or the end of the file; lines before the start line
  // are skipped.  At the first line the sink has no row for, the label is
  // complete: nothing more of the file is read for it.  Returns false, with
  // the sink told nothing, when the file holds no further start line.
  bool read_label();
  // Passes over the next label of the file as read_label would read it,
  // storing nothing; returns false when the file holds no further label.
  bool skip_label();

 private:
  // Which lines next_line passes over on its way to the next one it reads.
  enum class Skip { AllButStart, CommentsAndEmpty };
  // Passes over the lines that follow while they are of a kind to skip, and
  // reads the next one into line_, setting kind to its kind; returns false
  // at the end of the file.
  bool next_line(Skip skip, LineKind& kind);

  LineSource* file_ = nullptr;
  LineSink* sink_;
  // The kind of a line by its first byte, and the first bytes of the lines
  // passed over: every line but a start line, or comments and empty lines.
  std::array<LineKind, 256> kinds_ = {};
  std::array<bool, 256> all_but_start_ = {};
  std::array<bool, 256> comments_and_empty_ = {};
  char line_[LINE_BUFFER_SIZE] = {};
  std::size_t length_ = 0;
  bool start_waiting_ = false;  // line_ holds a start line not yet used
};

#endif
