#include "label/label_tally.h"

void LabelTally::start(TextOutput& labels, long long first_label) {
  labels_ = &labels;
  out_ = Count{0, first_label};
  first_ = 0;
  kept_ = 0;
}

void LabelTally::release() {
  std::uint64_t delivered = labels_->delivered();
  while (kept_ > 0 && marks_[first_].position <= delivered) {
    out_ = marks_[first_].count;
    first_ = (first_ + 1) % kMarks;
    --kept_;
  }
}

void LabelTally::mark(const Count& count) {
  std::uint64_t position = labels_->position();
  // A label that added nothing to the output ends where the one before it
  // did: one mark serves both.
  if (kept_ > 0) {
    Mark& last = marks_[(first_ + kept_ - 1) % kMarks];
    if (last.position == position) {
      last.count = count;
      return;
    }
  }
  if (kept_ == kMarks) release();
  if (kept_ == kMarks) {
    labels_->flush();
    release();
  }
  // Still full, the output is lost: nothing more goes out to mark.
  if (kept_ == kMarks) return;
  marks_[(first_ + kept_) % kMarks] = Mark{position, count};
  ++kept_;
}

LabelTally::Count LabelTally::out() {
  release();
  return out_;
}
