// The loop of a list printer: the labels of a source from the first wanted
// to the last, printed as they are read.
#ifndef STIK_LABEL_LIST_LOOP_H
#define STIK_LABEL_LIST_LOOP_H

#include <cstdint>

#include "label/label_image.h"
#include "label/label_numbers.h"
#include "label/label_printer.h"
#include "label/label_source.h"

// Which labels of a list are printed, and how.
struct ListPlan {
  // The copies of each label, unless its source gives a label's own.
  std::int16_t copies = 1;
  // The first and the last label to print, by their numbers in the list;
  // last is 0 for the list's end.
  long long first_label = 1;
  long long last_label = 0;
  // The stage that prints each label's number on it, or nullptr for none.
  LabelNumbers* numbers = nullptr;
};

struct ListEnd {
  LabelPrinter::End printed;
  bool faulted;  // the source stopped the list short with a fault
};

// Prints copies of each label of source from plan's first label to its
// last, laid out by the source itself where it lays a label out, else in
// image, through printer, which must have been started.
// One label at a time: each is printed before the next is read, so memory
// stays the same whatever the length of the list.  The labels before the
// first are passed over unread, and nothing after the last is read at all.
// Counts are kept in 64 bits, so a long list never wraps them.  A label
// that could not be read whole is not printed, and once the output is lost
// nothing more can reach the printer: the list stops there.  A signal to
// stop ends the list after the label at hand.
ListEnd print_list(LabelSource& source, const LabelImage& image, LabelPrinter& printer, const ListPlan& plan);

#endif
