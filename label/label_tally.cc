#include "label/label_tally.h"

void LabelTally::start(TextOutput& labels, long long first_label) {
  labels_ = &labels;
  out_ = Count{0, first_label};
  first_ = 0;
  kept_ = 0;
}

void LabelTally::release() {
  // What a pipe or a socket holds unread may never reach the printer: only
  // the marks the reader has surely passed are let go.
  std::uint64_t delivered = labels_->delivered() - labels_->unread();
  while (kept_ > 0 && marks_[first_].position <= delivered) {
    out_ = marks_[first_].count;
    first_ = (first_ + 1) % kMarks;
    --kept_;
  }
}

void LabelTally::free_a_mark() {
  release();
  if (kept_ == kMarks) {
    labels_->flush();
    release();
  }
  if (kept_ == kMarks) make_room();
}

LabelTally::Count LabelTally::out() {
  release();
  return out_;
}

void LabelTally::make_room() {
  // The reader is waited for until it has taken the oldest label marked, as
  // a small pipe would make the output wait.  Where what it has taken
  // cannot be seen, every other mark is let go: a resume from an older one
  // repeats more labels, and never skips one.
  std::uint64_t delivered = labels_->delivered();
  std::uint64_t oldest = marks_[first_].position;
  if (labels_->lost() || oldest > delivered) return;
  if (labels_->wait_for_reader(delivered - oldest) == ReaderWait::Taken) {
    release();
    return;
  }
  if (labels_->lost()) return;
  std::size_t kept = 0;
  for (std::size_t i = kept_ % 2 == 0 ? 1 : 0; i < kept_; i += 2) {
    marks_[(first_ + kept++) % kMarks] = marks_[(first_ + i) % kMarks];
  }
  kept_ = kept;
}
