// The loop of a list printer: every label of a source, from the first
// wanted, printed as it is read.
#ifndef STIK_LABEL_LIST_LOOP_H
#define STIK_LABEL_LIST_LOOP_H

#include <cstdint>

#include "label/label_image.h"
#include "label/label_printer.h"
#include "label/label_source.h"

struct ListEnd {
  LabelPrinter::End printed;
  bool faulted;  // the source stopped the list short with a fault
};

// Prints copies of each label of source from the one numbered first_label
// on, laid out in image, through printer, which must have been started.
// One label at a time: each is printed before the next is read, so memory
// stays the same whatever the length of the list.  The labels before the
// first are passed over unread.  Counts are kept in 64 bits, so a long list
// never wraps them.  A label that could not be read whole is not printed,
// and once the output is lost nothing more can reach the printer: the list
// stops there.  A signal to stop ends the list after the label at hand.
ListEnd print_list(LabelSource& source, const LabelImage& image, LabelPrinter& printer, std::int16_t copies,
                   long long first_label);

#endif
