#include "stiklist/print_list.h"

#include "common/code_page.h"
#include "label/list_printer.h"

namespace stiklist {

int print_list(LabelRun& run, const CommandLine& command, const Streams& streams) {
  const Options& options = command.options;
  const LabelSettings& settings = options.label;
  const LabelRun::Plan plan{command.names[0], RUN_LOG_NAME, LabelRun::Reading::EveryLabel,
                            find_code_page(options.code_page), nullptr, find_code_page(options.input_code_page)};
  if (!run.begin(streams.messages, settings, plan)) return kStatusNotRun;
  if (options.was_given(OptionField::FirstLabel)) run.log().log_first_label(options.first_label);
  // One label at a time: each is printed before the next is read, so memory
  // stays the same whatever the length of the list.  The labels before the
  // first are passed over unread.  Counts are kept in 64 bits, so a long
  // list never wraps them.  A label that could not be read whole is not
  // printed, and once the output is lost nothing more can reach the
  // printer: the list stops there.
  ListPrinter printer(streams.labels, run.log());
  printer.start(options);
  long long number = 0;  // the labels read, or passed over, so far
  while (!printer.lost()) {
    long long next = number + 1;
    bool wanted = printer.wanted(next);
    if (wanted) run.log().begin_label(next);
    if (!(wanted ? run.reader().read_label() : run.reader().skip_label()) || run.read_failed(streams.messages)) break;
    number = next;
    if (wanted) printer.print(run.image(), next);
  }
  ListPrinter::End end = printer.finish(run.read_failed(streams.messages) ? number + 1 : 0);
  run.close_label_file();
  return run.end(streams.labels, end.printed, end.resume);
}

}  // namespace stiklist
