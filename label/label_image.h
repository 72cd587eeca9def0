// The label image: one label's rows laid out to the label's width, one row
// per text line, as the printer is to print them.
#ifndef STIK_LABEL_LABEL_IMAGE_H
#define STIK_LABEL_LABEL_IMAGE_H

#include <cstddef>
#include <span>

#include "label/label_geometry.h"
#include "label/label_row.h"
#include "label/limits.h"
#include "label/run_log.h"

class LabelImage final : public RowSink {
 public:
  constexpr explicit LabelImage(RunLog& log) : log_(&log) {}
  LabelImage(const LabelImage&) = delete;
  LabelImage& operator=(const LabelImage&) = delete;

  // Takes the geometry the labels are laid out with; every row and
  // character the image touches lies within it.
  void set_geometry(const LabelGeometry& geometry);

  // Prepares the image for a new label: every row in use prints as an empty
  // line until a line is stored in it.
  void clear_label() override;
  // Lays out one row of the label.  A verbatim row is taken as it stands
  // (at most 81 characters of it with its line end; a longer one keeps 80
  // and is logged as cut); any other is centred, or cut to the width and
  // logged.  Every byte, NUL included, is a character.  A row past the
  // label's lines has no place: the label is taller than the image, which
  // the log is told with the rows kept, and false is returned with the
  // image as it was.
  bool store_line(int row, const LabelRow& line) override;

  bool label_empty() const { return label_empty_; }

  // Whether a row of kind whose line holds held characters, its line end
  // included, is laid out whole on a label of columns, and the blanks
  // before a centred one: the line end counts in the length and one more
  // is taken off, so k visible characters and a line end get
  // (columns - k - 2) / 2 blanks.
  static constexpr bool row_fits(RowKind kind, std::size_t held, std::size_t columns) {
    return held <= (kind == RowKind::Verbatim ? kMaxVerbatimColumns : columns);
  }
  static constexpr std::size_t centred_indent(std::size_t held, std::size_t columns) {
    return held < columns ? (columns - held - 1) / 2 : 0;
  }
  // The rows in use, as they are laid out.
  std::span<const LaidRow> rows() const { return {rows_, geometry_.lines}; }

 private:
  void set_row(int row, std::size_t length, bool ends_line, bool cut_logged) {
    rows_[row] = LaidRow{std::string_view(text_[row], length), ends_line, cut_logged};
  }

  RunLog* log_;
  LabelGeometry geometry_{0, 0, 0};
  char text_[MAX_LINES][ROW_CAPACITY] = {};
  LaidRow rows_[MAX_LINES] = {};
  bool label_empty_ = false;
};

#endif
