#include "label/list_printer.h"

#include "common/stop_signals.h"

void ListPrinter::start(const Options& options) {
  first_ = options.first_label;
  copies_ = options.label.label_count;
  printed_ = 0;
  last_ = 0;
  tally_.start(first_);
  across_.start(options.label, options.across, options.gap);
}

void ListPrinter::print(LabelImage& image, long long label) {
  printed_ += across_.print(image, copies_, label + 1);
  last_ = label;
}

ListPrinter::End ListPrinter::finish(long long stopped_at) {
  across_.finish();
  labels_->flush();
  // A pipe or a socket may still hold labels that a reader about to go
  // would never take: the count waits until it has them.
  labels_->wait_for_reader(0);
  // A run stopped by a signal resumes at the first label it did not begin.
  if (stopped_at == 0 && stop_signal() != 0) stopped_at = last_ + 1;
  // A list that stopped short resumes at the label it stopped at, or at the
  // first wanted; one whose output was lost at the first label that may not
  // have gone out whole.
  End end{printed_, stopped_at > 0 ? (stopped_at > first_ ? stopped_at : first_) : 0};
  if (labels_->lost()) {
    LabelTally::Count out = tally_.out();
    end = End{out.copies, out.next_label};
  }
  return end;
}
