// A row of a label as a source of labels hands it on: a label file's line,
// or a template's row filled from a record.  This is the one contract
// between where labels come from and the label image that lays them out;
// the stages between (the code page's) take rows and hand rows on.
#ifndef STIK_LABEL_LABEL_ROW_H
#define STIK_LABEL_LABEL_ROW_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/code_page.h"

// How a row is laid out: centred on the label and cut to its width, or
// taken as it stands (a line whose text begins with a double quote).
enum class RowKind : std::uint8_t { Centred, Verbatim };

struct LabelRow {
  RowKind kind;
  // The row's text: without the blanks before it, the quote of a verbatim
  // row and the line end.  Once it reaches the image, in the printer's
  // bytes.
  std::string_view text;
  // The line went on beyond what was kept of it.
  bool cut;
  // Whether the line ended in a line end; only the last line of a file may
  // lack one.
  bool ends_line;
  // The characters of the row's line before its text that count in the
  // characters a line keeps: a verbatim row's quote.
  std::size_t lead;
  // The line of the file the row comes from, from 1.
  std::uint64_t line_number;
  // The characters of text that the printer's page lacks, by their place in
  // text; set by the code page's stage.
  std::span<const ConversionMark> marks = {};
};

// A row as the label image laid it out, for the printer and the log: its
// text, whether a line end follows it, and whether the image logged it as
// cut; and the blanks that go before the text, for a row laid out where its
// text stands (a plain label, which its source laid out itself with
// PlainRows).  The image lays its rows' blanks out in their text.  Blanks
// and text together are never more than a row holds (ROW_CAPACITY less its
// terminator).
struct LaidRow {
  std::string_view text;
  bool ends_line;
  bool cut_logged;
  std::size_t indent = 0;
};

// What takes the rows of one label at a time: the label image, a template,
// or a stage that hands them on.
class RowSink {
 public:
  // A new label begins.
  virtual void clear_label() = 0;
  // Takes the label's row numbered row, from 0; false when the label has no
  // place for it, which ends the label.
  virtual bool store_line(int row, const LabelRow& line) = 0;

 protected:
  constexpr RowSink() = default;
  ~RowSink() = default;
};

#endif
