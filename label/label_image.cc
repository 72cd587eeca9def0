#include "label/label_image.h"

#include <cstring>

#include "common/short_copy.h"

namespace {

// The blanks set before a centred row's text in one go: a centred row's
// indent is less than half the widest label, so this is almost always all.
constexpr std::size_t kBlankRun = 48;
static_assert(kBlankRun <= ROW_CAPACITY, "the blanks fit a row");

}  // namespace

void LabelImage::set_geometry(const LabelGeometry& geometry) { geometry_ = geometry; }

void LabelImage::clear_label() {
  for (std::size_t row = 0; row < geometry_.lines; ++row) set_row(static_cast<int>(row), 0, true, false);
  label_empty_ = true;
}

bool LabelImage::store_line(int row, const LabelRow& line) {
  if (row < 0) return false;
  if (static_cast<std::size_t>(row) >= geometry_.lines) {
    log_->log_lines_exceeded(rows());
    return false;
  }
  char* target = text_[row];
  std::string_view text = line.text;
  if (!line.marks.empty()) log_->log_not_in_code_page(line);
  // The line end counts in what a row holds, as it did on the line.
  std::size_t held = text.size() + (line.ends_line ? 1 : 0);
  if (line.kind == RowKind::Verbatim) {
    // A verbatim row keeps at most a row's text, its line end included;
    // longer text is cut to 80 characters and a line end.
    if (!row_fits(RowKind::Verbatim, held, geometry_.columns)) {
      log_->log_truncation(line);
      std::memcpy(target, text.data(), MAX_COLUMNS);
      set_row(row, MAX_COLUMNS, true, true);
    } else {
      std::memcpy(target, text.data(), text.size());
      set_row(row, text.size(), line.ends_line, false);
    }
  } else if (!row_fits(RowKind::Centred, held, geometry_.columns)) {
    log_->log_truncation(line);
    std::memcpy(target, text.data(), geometry_.columns);
    set_row(row, geometry_.columns, true, true);
  } else {
    std::size_t indent = centred_indent(held, geometry_.columns);
    // The blanks of a narrower label go in a few stores of a fixed size;
    // the text then takes its place after them.
    if (indent <= kBlankRun) {
      std::memset(target, ' ', kBlankRun);
    } else {
      std::memset(target, ' ', indent);
    }
    copy_short(target + indent, text.data(), text.size());
    set_row(row, indent + text.size(), line.ends_line, false);
  }
  label_empty_ = false;
  return true;
}
