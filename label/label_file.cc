#include "label/label_file.h"

void LabelFile::attach(LabelRun& run, TextOutput& messages, Laying laying) {
  run_ = &run;
  messages_ = &messages;
  reader_.attach(run.input(), LabelReader::Text{run.page(), false}, run.rows());
  plain_rows_.attach(run.geometry(), run.page());
  plain_ok_ = laying == Laying::Plain;
  laid_ = {};
}

LabelSource::Step LabelFile::step(bool read) {
  // A label that could not be read whole is no label.
  if (run_->read_failed(*messages_)) return Step::Fault;
  return read ? Step::Label : Step::End;
}

LabelSource::Step LabelFile::read_label(long long number) {
  run_->log().begin_label(number);
  if (plain_ok_ && reader_.look_ahead_plain(plain_, static_cast<int>(run_->geometry().lines))) {
    laid_ = plain_rows_.lay(plain_.laid, static_cast<std::size_t>(plain_.rows), plain_.verbatim, 1);
    if (!laid_.empty()) {
      reader_.take_plain(plain_);
      return Step::Label;
    }
  }
  laid_ = {};
  return step(reader_.read_label());
}

LabelSource::Step LabelFile::skip_label(long long /*number*/) {
  laid_ = {};
  return step(reader_.skip_label());
}
