// The quick way through the code page's stage and the image, for the rows
// most labels have: rows the image takes as they stand (none cut, none with
// a character the printer's page lacks, none past the label's lines), laid
// out where their text stands, each with the blanks that centre it, for
// the printer to set.  A source tries it first with the rows of a label it
// has read, and hands them to the stages the usual way where it fails: the
// logging of what is cut or missing is theirs alone.
#ifndef STIK_LABEL_PLAIN_ROWS_H
#define STIK_LABEL_PLAIN_ROWS_H

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/code_page.h"
#include "label/label_geometry.h"
#include "label/label_reader.h"
#include "label/label_row.h"
#include "label/limits.h"

class PlainRows {
 public:
  constexpr PlainRows() = default;
  PlainRows(const PlainRows&) = delete;
  PlainRows& operator=(const PlainRows&) = delete;

  // Lays rows out for labels of geometry, their text written in the
  // printer's bytes (page nullptr) or in UTF-8 for page.
  void attach(const LabelGeometry& geometry, const CodePage* page);
  // The lines of the labels laid out.
  std::size_t label_lines() const { return geometry_.lines; }

  // Lays out a label of count rows, the first count of rows, each with its
  // text as the source hands it on (in LabelRow) and ending its line:
  // verbatim where bit r of verbatim is set, its text after lead characters
  // of its line.  rows has room for the label's lines, and those after the
  // label's rows are empty.  Returns the label's rows laid out, valid until
  // the next label is laid out, or none where a row is not plain or there
  // is none.
  std::span<const LaidRow> lay(std::span<LaidRow> rows, std::size_t count, std::uint32_t verbatim,
                               std::size_t lead);

 private:
  // Converts the text of rows to the page in converted_, the quick way;
  // false where a row's is not plain.
  bool convert(std::span<LaidRow> rows, std::uint32_t verbatim, std::size_t lead);

  LabelGeometry geometry_{0, 0, 0};
  const CodePage* page_ = nullptr;
  PlainLetters letters_;
  // The rows of a label converted to the page.
  char converted_[MAX_LINES][kMaxLineCharacters] = {};
};

// Takes the next label of a label file's reader the quick way, where it is
// plain and lies whole in the file's buffer, into label and rows, and
// returns its rows laid out; returns none, with nothing read, where it is
// not, for the reader's read_label.
inline std::span<const LaidRow> take_plain_label(LabelReader& reader, LabelReader::PlainLabel& label,
                                                PlainRows& rows) {
  if (!reader.look_ahead_plain(label, static_cast<int>(rows.label_lines()))) return {};
  // A verbatim row's quote is the one character of its line before it.
  std::span<const LaidRow> laid = rows.lay(label.laid, static_cast<std::size_t>(label.rows), label.verbatim, 1);
  if (!laid.empty()) reader.take_plain(label);
  return laid;
}

#endif
