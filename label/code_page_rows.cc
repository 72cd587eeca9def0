#include "label/code_page_rows.h"

#include <span>

bool CodePageRows::store_line(int row, const LabelRow& line) {
  Conversion done = convert_row(*page_, line.text, line.lead, text_, std::span<ConversionMark>(marks_));
  LabelRow converted = line;
  converted.text = std::string_view(text_, done.produced);
  converted.cut = line.cut || done.consumed < line.text.size();
  converted.marks = std::span<const ConversionMark>(marks_, done.marked);
  return next_->store_line(row, converted);
}
