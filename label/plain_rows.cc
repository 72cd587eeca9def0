/*
 * Lays out a label whole or not at all: lay converts the rows to the page, if there is one, then
 * sets each row's indent, and returns no rows as soon as one fails. attach must come first, since
 * the starting geometry has no lines and so refuses every label.
 */
#include "label/plain_rows.h"

#include "label/label_image.h"

void PlainRows::attach(const LabelGeometry& geometry, const CodePage* page) {
  geometry_ = geometry;
  page_ = page;
  if (page_ != nullptr) letters_.build(*page_);
}

// Rows before a failing one already point into converted_, so after false the rows no longer hold
// just what the source gave.
bool PlainRows::convert(std::span<LaidRow> rows, std::uint32_t verbatim, std::size_t lead) {
  for (std::size_t row = 0; row < rows.size(); ++row) {
    LaidRow& laid = rows[row];
    // A row cut to what a line keeps is the code page stage's to take.
    std::size_t room = kMaxLineCharacters - ((verbatim >> row & 1U) != 0 && lead < kMaxLineCharacters ? lead : 0);
    if (laid.text.size() > room) return false;
    std::size_t produced = letters_.convert(laid.text, converted_[row]);
    if (produced == PlainLetters::kNotPlain) return false;
    laid.text = std::string_view(converted_[row], produced);
  }
  return true;
}

std::span<const LaidRow> PlainRows::lay(std::span<LaidRow> rows, std::size_t count, std::uint32_t verbatim,
                                        std::size_t lead) {
  const std::size_t lines = geometry_.lines < rows.size() ? geometry_.lines : rows.size();
  const std::size_t columns = geometry_.columns;
  // A label of no rows is an empty one, which the image tells of.
  if (count == 0 || count > lines) return {};
  if (page_ != nullptr && !convert(rows.first(count), verbatim, lead)) return {};
  for (std::size_t row = 0; row < count; ++row) {
    // The line's end counts as one character: a centred row of 39 letters holds 40 and just fits
    // 40 columns.
    const std::size_t held = rows[row].text.size() + 1;
    if ((verbatim >> row & 1U) != 0) {
      if (!LabelImage::row_fits(RowKind::Verbatim, held, columns)) return {};
      rows[row].indent = 0;
    } else {
      if (!LabelImage::row_fits(RowKind::Centred, held, columns)) return {};
      rows[row].indent = LabelImage::centred_indent(held, columns);
    }
  }
  for (std::size_t row = count; row < lines; ++row) rows[row] = LaidRow{{}, true, false};
  return rows.first(lines);
}
