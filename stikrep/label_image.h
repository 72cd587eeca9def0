// The label image: the label's lines laid out to the label's width, one row
// per text line, and the printing of copies of it.
#ifndef STIKREP_LABEL_IMAGE_H
#define STIKREP_LABEL_IMAGE_H

#include <cstddef>
#include <cstdint>

#include "common/label_settings.h"
#include "common/text_output.h"
#include "stikrep/run_log.h"

inline constexpr int MAX_LINES = 20;    // the most text lines a label can have
inline constexpr int MAX_COLUMNS = 80;  // the widest a label can be
// A row holds up to 80 characters of text, a newline and the terminator.
inline constexpr std::size_t ROW_CAPACITY = 82;

class LabelImage {
 public:
  LabelImage(const LabelSettings& settings, RunLog& log, TextOutput& out)
      : settings_(&settings), log_(&log), out_(&out) {}
  LabelImage(const LabelImage&) = delete;
  LabelImage& operator=(const LabelImage&) = delete;

  // Prepares the image for a new label: every row in use prints as an empty
  // line until a line is stored in it.
  void clear_label();
  // Lays out one line of the label, without its leading blanks, into row.
  // A line that begins with a double quote is taken as it stands after the
  // quote; any other is centred, or cut to the width and logged.  text may be
  // changed in place.
  void store_line(int row, char* text);
  // Writes one copy of the label, followed by its blank lines.
  void print_copy() { print_copies(1); }
  // Does what count calls of print_copy do, writing the copies in bulk.
  void print_copies(std::int16_t count);

  std::int16_t labels_printed() const { return labels_printed_; }
  bool label_empty() const { return label_empty_; }
  // The rows in use: the label's lines, kept within the image.
  int used_rows() const;
  const char* row_text(int row) const { return rows_[row]; }

 private:
  // The width lines are laid out to; a negative width lays out as 0.
  int width() const;
  // Builds the text of one copy, rows and blank lines, once for all copies.
  void render_copy();

  // The longest copy: every row full and the most blank lines there can be.
  static constexpr std::size_t kMaxCopyText = MAX_LINES * (ROW_CAPACITY - 1) + INT16_MAX;

  const LabelSettings* settings_;
  RunLog* log_;
  TextOutput* out_;
  char rows_[MAX_LINES][ROW_CAPACITY] = {};
  bool label_empty_ = false;
  std::int16_t labels_printed_ = 0;
  bool copy_ready_ = false;
  std::size_t copy_size_ = 0;
  char copy_[kMaxCopyText] = {};
};

#endif
