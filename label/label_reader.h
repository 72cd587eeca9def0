// The label file reader: which lines of a label file make a label, and the
// rows they make.
//
// A label starts at a line whose first byte lies from "!" to DEL and is not
// ";" (a start line) and goes on with the lines that begin with any other
// byte: a blank, a control character or a byte from 0x80 up (continuation
// lines).  Lines that begin with ";" are comments and empty lines are
// skipped.  The next start line ends the label and begins the next one.  In
// a file written in UTF-8 for a printer's code page, a line is judged by its
// first character as the page prints it: one that begins with a letter,
// digit or symbol of the page from 0x80 up starts a label too, a no-break
// space is a blank, and a byte order mark at the start of a line is no text
// (it begins the file, or a file joined to it).
//
// Each line of a label becomes a row: the text after its blanks (spaces and
// tabs, and no-break spaces in UTF-8), verbatim when that text begins with a
// double quote, which then is no part of it.
#ifndef STIK_LABEL_LABEL_READER_H
#define STIK_LABEL_LABEL_READER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/code_page.h"
#include "common/line_source.h"
#include "label/label_row.h"
#include "label/limits.h"

class LabelReader {
 public:
  enum class LineKind { Comment, Empty, Start, Continuation };

  // How the lines are written: the bytes as they stand, the no-break space
  // (in UTF-8) a blank or not; or UTF-8 to be printed in a code page.
  struct Text {
    const CodePage* page;  // nullptr for the bytes as they stand
    bool no_break_space_is_blank;
  };

  constexpr LabelReader() = default;
  LabelReader(const LabelReader&) = delete;
  LabelReader& operator=(const LabelReader&) = delete;

  // Starts reading the lines of file, written as text says, from its start,
  // and handing the rows of each label read to sink: the label image, a
  // stage before it, or whatever else takes a label's rows.  Until a file is
  // given there is nothing to read.
  void attach(LineSource& file, const Text& text, RowSink& sink);

  // Reads the next label of the file into the sink, from its start line to
  // the next start line or the end of the file; lines before the start line
  // are skipped.  At the first line the sink has no row for, the label is
  // complete: nothing more of the file is read for it.  Returns false, with
  // the sink told nothing, when the file holds no further start line.
  bool read_label();
  // Whether the reading of a label ended at the start line of another.
  bool next_label_waiting() const { return start_waiting_; }
  // Passes over the next label of the file as read_label would read it,
  // storing nothing; returns false when the file holds no further label.
  bool skip_label();

  // A label whose lines all lie whole in the file's buffer ahead, each its
  // row's text as it stands (ending in a line end, none cut), and which
  // ends where the start line of the next label begins there: its rows as
  // LaidRows where they stand, with no blanks before them until whatever
  // lays them out gives them theirs.
  struct PlainLabel {
    int rows = 0;
    LaidRow laid[MAX_LINES] = {};  // each row's text, as in LabelRow
    std::uint32_t verbatim = 0;    // bit r: row r is verbatim
    const char* end = nullptr;     // where the label ends ahead
    std::uint64_t lines = 0;       // the lines of it ahead
  };
  // Looks ahead for the next label as read_label would read it, where it is
  // plain and has no more than most_rows rows; returns false, with nothing
  // read, where it is not, or not found in what is ahead.  Most labels of
  // a list are plain, and can go straight from the file's buffer to the
  // printer without a stage between; the rest go through read_label.
  bool look_ahead_plain(PlainLabel& label, int most_rows);
  // Takes the label look_ahead_plain has just found, as read_label would
  // have: its rows are valid until the next label is read.  The file is
  // told of its lines with those of the next label read_label reads, or
  // once the buffer is left: nothing asks the file between labels of a
  // list.
  void take_plain(const PlainLabel& label);

 private:
  // Which lines next_line passes over on its way to the next one it reads.
  enum class Skip { AllButStart, CommentsAndEmpty };
  // Passes over the lines that follow while they are of a kind to skip, and
  // reads the next one into line_, setting kind to its kind; returns false
  // at the end of the file.
  bool next_line(Skip skip, LineKind& kind);
  // next_line for a line that lies whole in the file's buffer as it is to
  // be read, as most do: it is taken as a view of the buffer with one
  // search for its end, and the file is told only once the label is read
  // (settle).  Returns false, having taken nothing of the line, where it is
  // one for next_line to read from the file.
  bool next_buffered_line(const std::array<bool, 256>& passed_over, LineKind& kind);
  // next_line for a line read from the file, with passed_over the lines
  // skip passes over.
  bool next_file_line(Skip skip, const std::array<bool, 256>& passed_over, LineKind& kind);
  // The row of the line read last: its text without its blanks and line
  // end, verbatim when that text begins with a double quote.
  LabelRow row_of_line() const;
  // Takes a row's blanks, and a verbatim row's quote, off text, a line's
  // text without its line end, and returns the row's kind.
  RowKind take_row_text(std::string_view& text) const;
  // Where the line at at, of kind, ends in what is ahead (after its
  // newline), with from set where what a read keeps of it begins; nullptr
  // where it does not lie whole there.
  const char* line_end_ahead(const char* at, LineKind kind, const char*& from) const;
  // Takes the line at ahead_, of kind, as next_buffered_line does; false
  // where it does not lie whole in what is ahead.
  bool take_ahead(LineKind kind);
  // Takes up what the file's buffer holds ahead once all of it is taken;
  // false where it holds nothing more.
  bool refill_ahead();
  // Tells the file of the lines taken from its buffer since it was last
  // told, once a label is read: the rest of the buffer stays ahead, as
  // nothing else reads the file between labels.
  void settle();
  // Settles, and takes no more lines from the buffer until the file gives
  // it again: before any other call to the file, which may refill it.
  void leave_buffer();
  // Reads the next line into line_ for next_line, where its first byte has
  // told that it is of kind, a continuation line's blanks passed over
  // first; returns false at the end of the file.
  bool read_line_of_kind(LineKind kind);
  // The kind of a line of UTF-8 that begins beyond ASCII, by its first
  // character.
  static LineKind kind_of_character(std::string_view text);

  LineSource* file_ = nullptr;
  RowSink* sink_ = nullptr;
  const CodePage* page_ = nullptr;
  bool no_break_space_is_blank_ = false;
  std::size_t read_size_ = LINE_BUFFER_SIZE;
  // The kind of a line by its first byte, and those passed over:
  // every line but a start line, or comments and empty lines.
  std::array<LineKind, 256> kinds_ = {};
  std::array<bool, 256> all_but_start_ = {};
  std::array<bool, 256> comments_and_empty_ = {};
  // The kind of a line by its first byte where it may be taken from the
  // buffer as it stands: a start or continuation line; any other kind
  // (Comment for a line of UTF-8 that begins beyond ASCII) is passed over
  // or left to next_line.
  std::array<LineKind, 256> buffered_kinds_ = {};
  // The line read last, a view of line_ or of the file's own buffer: its
  // text begins at text_start_, after a byte order mark.
  char line_[kMaxUtf8LineBytes] = {};
  std::string_view line_view_;
  std::size_t text_start_ = 0;
  bool start_waiting_ = false;  // line_ holds a start line not yet used
  // Whether the line read last was cut, and its number in the file.
  bool line_cut_ = false;
  std::uint64_t line_number_ = 0;
  // What next_buffered_line takes lines from: the file's buffer from
  // ahead_start_ to ahead_end_, of which the bytes up to ahead_, taken_lines_
  // lines, are taken and the file not yet told; the file had read
  // lines_before_ lines when it gave it, and takes lines of ahead_longest_
  // bytes at most as they stand.
  const char* ahead_start_ = nullptr;
  const char* ahead_ = nullptr;
  const char* ahead_end_ = nullptr;
  bool ahead_whole_ = false;
  std::size_t ahead_longest_ = 0;
  std::uint64_t taken_lines_ = 0;
  std::uint64_t lines_before_ = 0;
};

#endif
