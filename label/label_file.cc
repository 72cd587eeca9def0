/*
 * Reads a list's labels laid out in place where possible, and otherwise through the reader, which
 * hands rows to the run's sink.
 */
#include "label/label_file.h"

void LabelFile::attach(LabelRun& run, TextOutput& messages, Laying laying) {
  run_ = &run;
  messages_ = &messages;
  reader_.attach(run.input(), LabelReader::Text{run.page(), false}, run.rows());
  plain_rows_.attach(run.geometry(), run.page());
  laying_ = laying;
  laid_ = {};
}

LabelSource::Step LabelFile::step(bool read) {
  // A label that could not be read whole is no label.
  if (run_->read_failed(*messages_)) return Step::Fault;
  return read ? Step::Label : Step::End;
}

LabelSource::Step LabelFile::read_label(long long number) {
  run_->log().begin_label(number);
  // Empty under Image laying or when no plain label was taken; the reader then takes over.
  laid_ = laying_ == Laying::Plain ? take_plain_label(reader_, plain_, plain_rows_) : std::span<const LaidRow>();
  if (!laid_.empty()) return Step::Label;
  return step(reader_.read_label());
}

LabelSource::Step LabelFile::skip_label(long long /*number*/) {
  // Otherwise laid_rows would still offer the previous label's rows.
  laid_ = {};
  return step(reader_.skip_label());
}
