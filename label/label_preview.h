// The preview: a stage after the printer that shows, on a terminal, what
// the printer would have been sent.  It takes the printer's bytes, as a
// sink under the labels stream, and the printer tells it where the labels
// lie among them; it writes each row of labels as the stock would show it,
// in UTF-8: every byte as the character the printer's page prints for it,
// each label framed by its edges and headed by its number, the blank lines
// after it as the gap they make, and a row that was cut marked where it
// was cut.  What it shows is the printer's bytes and nothing else: it lays
// nothing out.
#ifndef STIK_LABEL_LABEL_PREVIEW_H
#define STIK_LABEL_LABEL_PREVIEW_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/byte_stream.h"
#include "common/code_page.h"
#include "common/text_output.h"
#include "label/label_printer.h"
#include "label/limits.h"

// The characters the preview draws with, besides the printer's own: the
// frame's, the mark of a cut row, and what stands for a byte whose
// character is not known.
namespace preview_glyphs {
inline constexpr char32_t kTopLeft = U'\u250C';
inline constexpr char32_t kTopRight = U'\u2510';
inline constexpr char32_t kBottomLeft = U'\u2514';
inline constexpr char32_t kBottomRight = U'\u2518';
inline constexpr char32_t kHorizontal = U'\u2500';
inline constexpr char32_t kVertical = U'\u2502';
// A midline ellipsis, which no printer's page has, so that it is never
// taken for a character of the label.
inline constexpr char32_t kCut = U'\u22EF';
inline constexpr char32_t kUnknown = U'\uFFFD';
}  // namespace preview_glyphs

// What the preview shows for one byte of the printer's: the page's
// character for it (kUnknown where the page has none, and for every byte
// from 0x80 up with no page: the printer's own page is then not known); a
// control byte as its Unicode control picture, so that the terminal stays
// as it was and every byte takes one column; any other ASCII byte as it is.
char32_t preview_character(const CodePage* page, unsigned char byte);

class LabelPreview final : public ByteSink, public PrintListener {
 public:
  constexpr LabelPreview() = default;
  LabelPreview(const LabelPreview&) = delete;
  LabelPreview& operator=(const LabelPreview&) = delete;
  ~LabelPreview() = default;

  // Puts the preview between labels and the sink it writes to, so that
  // labels goes to the preview and the preview to that sink; page is the
  // printer's code page, or nullptr when the bytes go as they stand.
  // Called before anything is written to labels; the printer that writes
  // to it is then to be told to listen to the preview.  Returns false, with
  // labels as it was, when labels has no sink.
  bool start(TextOutput& labels, const CodePage* page);

  // Takes the printer's bytes and shows those it can; returns size, or 0
  // once what it shows cannot all be written.
  std::size_t write(const char* data, std::size_t size) override;
  // Shows what is left and closes the sink the preview writes to.
  bool close() override;

  void stock(const StockLayout& layout) override { layout_ = layout; }
  void placed(const PlacedLabels& labels) override;

 private:
  // The longest line the printer writes, its CR LF included.
  static constexpr std::size_t kLineCapacity = kMaxLineWidth + ROW_CAPACITY + 2;
  // The longest line shown: every byte of a line, the frames and the cut
  // mark, each at most 3 bytes of UTF-8, and room for the numbers above.
  static constexpr std::size_t kShownCapacity = 4 * (kLineCapacity + 4 * static_cast<std::size_t>(kMaxAcross) + 32);

  // Hands the line received so far on, to its label or to be shown alone.
  void end_line();
  // The row of labels of one repeat is complete: shown, if it has not been.
  void end_repeat();
  // Shows the row of labels received: the numbers, the frames and rows.
  void show_labels();
  // The frame's top or bottom edge of every place across.
  void show_edge(char32_t left, char32_t right);
  // Shows the label row numbered row, its printer's line line.
  void show_row(std::size_t row, std::string_view line);
  // Shows a line of the printer's that is no label's row: a blank line of
  // the gap, or bytes written outside any label.
  void show_plain(std::string_view line);
  // Adds a character, or a byte of the printer's, to the line being shown.
  void add(char32_t character);
  void add_byte(unsigned char byte) { add(preview_character(page_, byte)); }
  // Writes the line being shown and starts the next.
  void put_shown();

  TextOutput* labels_ = nullptr;
  const CodePage* page_ = nullptr;
  TextOutput shown_;
  StockLayout layout_{};
  // The row of labels being received, its repeats left, and where the
  // current repeat begins and ends in the printer's bytes.
  PlacedLabels mark_{};
  bool in_mark_ = false;
  std::uint64_t repeats_left_ = 0;
  std::uint64_t repeat_start_ = 0;
  std::uint64_t repeat_end_ = 0;
  std::uint64_t received_ = 0;
  // The line being received, and whether it lies in a row of labels.
  char line_[kLineCapacity] = {};
  std::size_t line_size_ = 0;
  bool line_in_labels_ = false;
  // The label rows of the row of labels received so far.
  char rows_[MAX_LINES][kLineCapacity] = {};
  std::size_t row_sizes_[MAX_LINES] = {};
  std::size_t rows_taken_ = 0;
  bool labels_shown_ = false;
  char shown_line_[kShownCapacity] = {};
  std::size_t shown_size_ = 0;
};

#endif
