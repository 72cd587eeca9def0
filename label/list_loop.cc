#include "label/list_loop.h"

#include "common/stop_signals.h"

ListEnd print_list(LabelSource& source, const LabelImage& image, LabelPrinter& printer, const ListPlan& plan) {
  long long number = 0;  // the labels read, or passed over, so far
  long long stopped_at = 0;
  bool ended = false;
  // A signal to stop is taken between labels: the label at hand is
  // finished, or not begun.
  while (!printer.lost() && stop_signal() == 0 && (plan.last_label <= 0 || number < plan.last_label)) {
    long long next = number + 1;
    bool wanted = next >= plan.first_label;
    LabelSource::Step step = wanted ? source.read_label(next) : source.skip_label(next);
    if (step == LabelSource::Step::End) {
      ended = true;
      break;
    }
    if (step == LabelSource::Step::Fault) {
      stopped_at = next;
      break;
    }
    // Most labels the source lays out itself; the rest, the image.
    std::span<const LaidRow> rows = source.laid_rows();
    bool empty = false;
    if (rows.empty()) {
      rows = image.rows();
      empty = image.label_empty();
    }
    number = next;
    if (!wanted) continue;
    std::int16_t copies = source.label_copies(plan.copies);
    // A label that prints no copy, or none at all for want of rows, is not
    // numbered.
    if (plan.numbers != nullptr && copies > 0 && !empty) rows = plan.numbers->numbered(rows, next);
    printer.print(rows, empty, copies, next + 1);
  }
  // A run stopped by a signal resumes at the first label it did not begin.
  bool stopped = !ended && stopped_at == 0 && stop_signal() != 0;
  if (stopped) stopped_at = number + 1;
  return ListEnd{printer.finish(stopped_at), stopped_at > 0 && !stopped};
}
