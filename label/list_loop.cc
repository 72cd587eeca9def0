#include "label/list_loop.h"

ListEnd print_list(LabelSource& source, const LabelImage& image, LabelPrinter& printer, std::int16_t copies,
                   long long first_label) {
  long long number = 0;  // the labels read, or passed over, so far
  long long stopped_at = 0;
  while (!printer.lost()) {
    long long next = number + 1;
    bool wanted = next >= first_label;
    LabelSource::Step step = wanted ? source.read_label(next) : source.skip_label(next);
    if (step == LabelSource::Step::End) break;
    if (step == LabelSource::Step::Fault) {
      stopped_at = next;
      break;
    }
    number = next;
    if (wanted) printer.print(image.rows(), image.label_empty(), copies, next + 1);
  }
  return ListEnd{printer.finish(stopped_at), stopped_at > 0};
}
