#include "label/label_file.h"

void LabelFile::attach(LabelRun& run, TextOutput& messages) {
  run_ = &run;
  messages_ = &messages;
  reader_.attach(run.input(), LabelReader::Text{run.page(), false}, run.rows());
  if (run.page() != nullptr) letters_.build(*run.page());
}

LabelSource::Step LabelFile::step(bool read) {
  // A label that could not be read whole is no label.
  if (run_->read_failed(*messages_)) return Step::Fault;
  return read ? Step::Label : Step::End;
}

LabelSource::Step LabelFile::read_label(long long number) {
  run_->log().begin_label(number);
  return step(reader_.read_label());
}

LabelSource::Step LabelFile::skip_label(long long /*number*/) { return step(reader_.skip_label()); }

std::span<const LaidRow> LabelFile::read_laid_label(long long number) {
  const LabelGeometry& geometry = run_->image().geometry();
  const std::size_t columns = geometry.columns;
  if (!reader_.look_ahead_plain(plain_, static_cast<int>(geometry.lines))) return {};
  const CodePage* page = run_->page();
  const auto rows = static_cast<std::size_t>(plain_.rows);
  for (std::size_t row = 0; row < rows; ++row) {
    LaidRow& laid = plain_.laid[row];
    RowKind kind = (plain_.verbatim >> row & 1U) != 0 ? RowKind::Verbatim : RowKind::Centred;
    if (page != nullptr) {
      // What the page lacks is logged, and so is a row cut to what a line
      // keeps after a verbatim row's quote; the code page's stage does that.
      std::size_t room = kind == RowKind::Verbatim ? kMaxLineCharacters - 1 : kMaxLineCharacters;
      if (laid.text.size() > room) return {};
      std::size_t produced = letters_.convert(laid.text, converted_[row]);
      if (produced == PlainLetters::kNotPlain) return {};
      laid.text = std::string_view(converted_[row], produced);
    }
    // A row the image would cut is logged there.
    std::size_t held = laid.text.size() + 1;
    if (!LabelImage::row_fits(kind, held, columns)) return {};
    laid.indent = kind == RowKind::Centred ? LabelImage::centred_indent(held, columns) : 0;
  }
  for (std::size_t row = rows; row < geometry.lines; ++row) plain_.laid[row] = LaidRow{{}, true, false};
  reader_.take_plain(plain_);
  run_->log().begin_label(number);
  return {plain_.laid, geometry.lines};
}
