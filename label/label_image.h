// The label image: the label's lines laid out to the label's width, one row
// per text line, and the printing of copies of it.
#ifndef STIK_LABEL_LABEL_IMAGE_H
#define STIK_LABEL_LABEL_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/code_page.h"
#include "common/label_settings.h"
#include "common/text_output.h"
#include "label/limits.h"
#include "label/run_log.h"

// A line of a label, as the image lays it out: its text, without its
// leading blanks, which may be changed in place; whether it is taken
// verbatim (its text then begins with the double quote that says so);
// whether the line went on beyond what was kept of it; the characters of a
// converted line that the page lacks, with what printed in their place, by
// their place in the line before its lead of blanks came off; and where it came from, the line as
// it stands in the file and its number there.
struct LabelLine {
  char* text;
  std::size_t length;
  bool verbatim;
  bool longer;
  std::span<const ConversionMark> marks;
  std::size_t lead;
  std::string_view as_read;
  std::uint64_t line_number;
};

// What a label reader hands the lines of a label to, one label at a time.
class LineSink {
 public:
  // A new label begins.
  virtual void clear_label() = 0;
  // Takes the line of the label's row; false when the label has no place
  // for it, which ends the label.
  virtual bool store_line(int row, const LabelLine& line) = 0;

 protected:
  constexpr LineSink() = default;
  ~LineSink() = default;
};

class LabelImage final : public LineSink {
 public:
  constexpr explicit LabelImage(RunLog& log) : log_(&log) {}
  LabelImage(const LabelImage&) = delete;
  LabelImage& operator=(const LabelImage&) = delete;

  // Takes the geometry the labels are laid out and printed with.  This is
  // where it is held to the image: lines from 0 to MAX_LINES, columns from 0
  // to MAX_COLUMNS (a negative width lays out as 0); every row and character
  // the image touches lies within those.
  void set_geometry(const LabelSettings& settings);
  // The geometry as the image holds it, for whatever prints its rows.
  struct Geometry {
    int lines;
    std::size_t columns;
    std::size_t blanks;
  };
  static Geometry held_geometry(const LabelSettings& settings);

  // Prepares the image for a new label: every row in use prints as an empty
  // line until a line is stored in it.
  void clear_label() override;
  // Lays out one line of the label into row.  A verbatim line is taken as
  // it stands after its quote (at most 81 characters of it; a longer one
  // keeps 80 and a newline, and is logged as cut); any other is centred, or
  // cut to the width and logged.  Every byte, NUL included, is a character.
  // A row past the label's lines has no place: the label is taller than the
  // image, which the log is told with the rows kept, and false is returned
  // with the image as it was.
  bool store_line(int row, const LabelLine& line) override;
  // Writes count copies of the label to out, each its rows followed by its
  // blank lines, and returns how many were printed.  An empty label is logged
  // once for each copy asked for, and none is printed.
  int print_copies(TextOutput& out, std::int16_t count);
  // The copies of count that can be printed of the label, for whatever
  // prints them itself: none of an empty label, which is logged once for
  // each copy asked for.
  int copies_to_print(std::int16_t count);

  bool label_empty() const { return label_empty_; }
  // The bytes of one copy as the last copies were printed, newlines as
  // CR LF.
  std::size_t copy_bytes() const { return expanded_size(std::string_view(copy_, copy_size_)); }
  // The rows in use, each as it is stored.
  std::span<const std::string_view> rows() const {
    return {rows_, static_cast<std::size_t>(lines_)};
  }

  // The longest copy: every row full (81 characters, of which at most one,
  // the last, is a newline) and the most blank lines there can be.  Its
  // newlines expanded to CR LF, it takes kMaxCopyBytes; a copy is repeated
  // as one text, so it must be repeated in whole blocks.
  static constexpr std::size_t kMaxRowText = ROW_CAPACITY - 1;
  static constexpr std::size_t kMaxBlanks = INT16_MAX;
  static constexpr std::size_t kMaxCopyText = MAX_LINES * kMaxRowText + kMaxBlanks;
  static constexpr std::size_t kMaxCopyBytes = kMaxCopyText + MAX_LINES + kMaxBlanks;
  static_assert(TextOutput::repeats_in_blocks(kMaxCopyBytes), "a copy of the largest label must fit one output block");

 private:
  // Builds the text of one copy, rows and blank lines, once for all copies.
  void render_copy();
  void set_row(int row, std::size_t length) { rows_[row] = std::string_view(text_[row], length); }

  RunLog* log_;
  int lines_ = 0;
  std::size_t columns_ = 0;
  std::size_t blanks_ = 0;
  char text_[MAX_LINES][ROW_CAPACITY] = {};
  std::string_view rows_[MAX_LINES] = {};
  bool label_empty_ = false;
  bool copy_ready_ = false;
  std::size_t copy_size_ = 0;
  char copy_[kMaxCopyText] = {};
};

#endif
