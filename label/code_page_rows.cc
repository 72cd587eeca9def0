/*
 * Converts a row's text into the stage's own buffers and hands on a copy of the row viewing them,
 * valid until the next call overwrites them.
 */
#include "label/code_page_rows.h"

#include <span>

bool CodePageRows::store_line(int row, const LabelRow& line) {
  // A lead past the limit would wrap the unsigned subtraction.
  std::size_t room = line.lead < kMaxLineCharacters ? kMaxLineCharacters - line.lead : 0;
  Conversion done =
      convert_to_code_page(*page_, line.text, std::span<char>(text_, room), std::span<ConversionMark>(marks_));
  LabelRow converted = line;
  converted.text = std::string_view(text_, done.produced);
  converted.cut = line.cut || done.consumed < line.text.size();
  converted.marks = std::span<const ConversionMark>(marks_, done.marked);
  return next_->store_line(row, converted);
}
