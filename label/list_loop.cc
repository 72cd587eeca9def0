#include "label/list_loop.h"

#include "common/stop_signals.h"

ListEnd print_list(LabelSource& source, const LabelImage& image, LabelPrinter& printer, std::int16_t copies,
                   long long first_label) {
  long long number = 0;  // the labels read, or passed over, so far
  long long stopped_at = 0;
  bool ended = false;
  // A signal to stop is taken between labels: the label at hand is
  // finished, or not begun.
  while (!printer.lost() && stop_signal() == 0) {
    long long next = number + 1;
    bool wanted = next >= first_label;
    LabelSource::Step step = wanted ? source.read_label(next) : source.skip_label(next);
    if (step == LabelSource::Step::End) {
      ended = true;
      break;
    }
    if (step == LabelSource::Step::Fault) {
      stopped_at = next;
      break;
    }
    number = next;
    if (wanted) printer.print(image.rows(), image.label_empty(), copies, next + 1);
  }
  // A run stopped by a signal resumes at the first label it did not begin.
  if (!ended && stopped_at == 0 && stop_signal() != 0) stopped_at = number + 1;
  return ListEnd{printer.finish(stopped_at), stopped_at > 0};
}
