// The printer stage: everything between a laid-out label and the bytes the
// printer gets.  It holds the geometry the labels print with, writes each
// label's rows and the blank lines after it, puts labels side by side on
// stock that carries more than one across, keeps the tally of what went
// out whole, and writes to the one output the labels go to.  stikrep, the
// list printers and stikgrid all print through it; nothing before it knows
// of copies, rows of labels or the output.
#ifndef STIK_LABEL_LABEL_PRINTER_H
#define STIK_LABEL_LABEL_PRINTER_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/text_output.h"
#include "label/label_geometry.h"
#include "label/label_row.h"
#include "label/label_tally.h"
#include "label/limits.h"
#include "label/run_log.h"

// How labels lie on the stock: their geometry, and how many side by side
// (1 to kMaxAcross) with how many columns between them; together they fit
// kMaxLineWidth.
struct StockLayout {
  LabelGeometry label;
  int across = 1;
  std::size_t gap = 0;
};

// Where one row of labels lies in what the printer writes, for a stage
// after it that must find the labels among the bytes: the position in the
// output (its bytes so far, line ends expanded) where the row begins, how
// many times it is written one after the other (the copies of a label one
// across) and the bytes of each time, and for each place across that holds
// a label, the label's number in the list and which of its rows were cut
// (bit r for row r), by the image or to make room for the label to its
// right.
struct PlacedLabels {
  std::uint64_t position;
  std::uint64_t repeats;
  std::uint64_t bytes;
  int places;
  long long labels[kMaxAcross];
  std::uint32_t cut_rows[kMaxAcross];
};
static_assert(MAX_LINES <= 32, "a label's cut rows are bits of 32");

// What a stage after the printer is told of the labels in the bytes it
// gets.  The printer tells it before the bytes are written, so a listener
// that must see them in order can flush the output it listens to.
class PrintListener {
 public:
  // Printing starts, with the labels laid on the stock as layout says (held
  // to what the printer prints).
  virtual void stock(const StockLayout& layout) = 0;
  // A row of labels is to be written where labels says.
  virtual void placed(const PlacedLabels& labels) = 0;

 protected:
  constexpr PrintListener() = default;
  ~PrintListener() = default;
};

class LabelPrinter {
 public:
  constexpr LabelPrinter() = default;
  LabelPrinter(const LabelPrinter&) = delete;
  LabelPrinter& operator=(const LabelPrinter&) = delete;

  // Starts printing to labels labels laid out as layout says, the first of
  // them the list's label numbered first_label; logs in log what it does
  // not print as it was laid out (nullptr for a program without a log).
  void start(TextOutput& labels, RunLog* log, const StockLayout& layout, long long first_label = 1);
  // Tells listener, from now on, where each row of labels lies in the
  // output (nullptr for none); print and finish tell it, print_uniform does
  // not, as its labels have no numbers.
  void listen(PrintListener* listener);

  // Prints count copies of the label laid out in rows, after the labels
  // before, and returns how many it prints: none of an empty label, which
  // is logged once for each copy asked for.  Once they have gone out, the
  // tally is told that the output holds all the copies printed so far and
  // that next_label, by its number in the list, comes after them.
  int print(std::span<const LaidRow> rows, bool empty, std::int16_t count, long long next_label);
  // Prints count labels of lines rows each the same row, placed across the
  // stock as any label is; rows wider than a label can be (stikgrid's
  // ruler) are printed whole, and any number of lines.
  void print_uniform(std::string_view row, std::size_t lines, std::uint64_t count);
  // Writes bytes to the output as they stand: a line feed in them is no line
  // end and gains no carriage return, so that a printer's control codes go
  // out whole.
  void put_raw(std::string_view bytes);

  // Whether the output is lost: nothing more can reach the printer.
  bool lost() const { return labels_->lost(); }

  struct End {
    long long printed;  // the copies printed, of the labels that went out whole
    long long resume;   // the label to take the list up again from, or 0
  };
  // Ends the list: the last row of labels is written out and the output
  // flushed, and once a reader at the other end of a pipe or a socket has
  // taken it all, the count and the label to resume from are settled.
  // stopped_at is the label the list stopped at short of its end (it could
  // not be read), or 0; kLoneLabel ends the printing of a lone label, which
  // waits for no reader.
  static constexpr long long kLoneLabel = -1;
  End finish(long long stopped_at);
  // The copies of a lone label that went out whole, for a run that prints
  // one label and counts its copies: all of them unless the output was
  // lost, then those whose bytes all reached it.  Valid after finish.
  long long copies_out() const;

 private:
  // The bytes of one copy, rows and blank lines, each line ending in CR LF;
  // and the copy laid out in them at out.
  std::size_t copy_size(std::span<const LaidRow> rows) const;
  // Returns where the copy ends; the blanks of a row are set a fixed run at
  // a time, which may reach kIndentRun bytes past it.
  char* lay_out_copy(std::span<const LaidRow> rows, char* out) const;
  // Writes count copies of the label numbered label one across, one after
  // the other.
  void put_copies(std::span<const LaidRow> rows, int count, long long label);
  // Places count copies of the label numbered label in the row of labels
  // being filled.
  void place_copies(std::span<const LaidRow> rows, int count, long long label);
  // Lays the rows of a label out in the next place of the row of labels,
  // cut to its columns where it is hemmed in by a label to its right (the
  // cuts logged where log_cuts says), and returns the rows that were cut
  // (bit r for row r).
  std::uint32_t lay_place(std::span<const LaidRow> rows, bool hemmed, bool log_cuts);
  // Writes the row of labels in the places filled so far.
  void write_row();
  // Lays out in line_ one line of a row of labels that print_uniform
  // prints, the text of each place filled in cells: those up to the last
  // with something in the line padded to their columns, with the gap after
  // each; the last as it stands, with no blanks after it, as a row has none
  // of its own.  Returns the line's size, its line end included.
  std::size_t lay_line(std::span<const std::string_view> cells);

  // The longest copy: every row full (81 characters and CR LF) and the most
  // blank lines there can be; a copy is laid out and repeated in the output
  // block, so it must fit one.
  static constexpr std::size_t kMaxCopyBytes = MAX_LINES * (ROW_CAPACITY + 1) + 2 * kMaxBlanks;
  // A centred row's blanks are fewer than half the widest label's columns.
  static constexpr std::size_t kIndentRun = 48;
  static_assert(kIndentRun >= MAX_COLUMNS / 2, "a centred row's blanks fit one run");
  static_assert(kMaxCopyBytes + kIndentRun <= TextOutput::kBlockSize, "a copy of the largest label must fit one block");

  TextOutput* labels_ = nullptr;
  RunLog* log_ = nullptr;
  PrintListener* listener_ = nullptr;
  LabelTally tally_;
  StockLayout layout_;
  long long first_label_ = 1;
  long long printed_ = 0;  // copies printed so far
  // The last label printed one across: where its copies began in the output,
  // the bytes of one, and how many; for copies_out.
  std::uint64_t copies_start_ = 0;
  std::size_t copy_bytes_ = 0;
  long long copies_before_ = 0;
  long long copies_ = 0;
  // Labels side by side: the places of the row of labels taken, and what
  // the output holds once that row has gone out.
  int filled_ = 0;
  bool counted_ = false;
  LabelTally::Count count_{0, 1};
  // The label in each place of the row of labels, with its rows that were
  // cut, for the listener.
  long long place_labels_[kMaxAcross] = {};
  std::uint32_t place_cuts_[kMaxAcross] = {};
  // A line of labels and gaps fits kMaxLineWidth; the last label's row may
  // be a verbatim one that runs past its columns, to a row's full width.
  static constexpr std::size_t kMaxLineSize = kMaxLineWidth + ROW_CAPACITY;
  // The lines of the row of labels being filled, each as far as
  // line_ends_ says (the end of the last label with text in it), and a
  // line laid out by lay_line.
  char lines_[MAX_LINES][kMaxLineSize] = {};
  std::size_t line_ends_[MAX_LINES] = {};
  char line_[kMaxLineSize] = {};
  // A row of labels goes out in one piece of the output block, CR LF and
  // blank lines and all.
  static_assert(MAX_LINES * (kMaxLineSize + 2) + 2 * kMaxBlanks <= TextOutput::kBlockSize,
                "a row of labels must fit one block");
};

#endif
