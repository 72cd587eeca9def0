#include "stiklist/print_list.h"

#include "common/code_page.h"
#include "label/label_tally.h"
#include "label/labels_across.h"

namespace stiklist {

int print_list(LabelRun& run, const CommandLine& command, const Streams& streams) {
  const Options& options = command.options;
  const LabelSettings& settings = options.label;
  const LabelRun::Plan plan{command.names[0], RUN_LOG_NAME, LabelRun::Reading::EveryLabel,
                            find_code_page(options.code_page)};
  if (!run.begin(streams.messages, settings, plan)) return kStatusNotRun;
  long long first = options.first_label;
  if (options.was_given(OptionField::FirstLabel)) run.log().log_first_label(first);
  // One label at a time: each is printed before the next is read, so memory
  // stays the same whatever the length of the list.  The labels before the
  // first are passed over unread.  Counts are kept in 64 bits, so a long
  // list never wraps them.  A label that could not be read whole is not
  // printed, and once the output is lost nothing more can reach the
  // printer: the list stops there.
  LabelTally tally(streams.labels);
  tally.start(first);
  LabelsAcross across(streams.labels, run.log(), tally);
  across.start(settings, options.across, options.gap);
  long long printed = 0;
  long long number = 0;  // the labels read, or passed over, so far
  while (!streams.labels.lost()) {
    long long next = number + 1;
    bool wanted = next >= first;
    if (wanted) run.log().begin_label(next);
    if (!(wanted ? run.reader().read_label() : run.reader().skip_label()) || run.read_failed(streams.messages)) break;
    number = next;
    if (!wanted) continue;
    printed += across.print(run.image(), settings.label_count, next + 1);
  }
  across.finish();
  // A list that stopped short says where to take it up again: at the label
  // it could not read, or, when the output was lost, the first that may not
  // have gone out whole.
  long long resume = 0;
  if (run.read_failed(streams.messages)) resume = number + 1 > first ? number + 1 : first;
  run.close_label_file();
  streams.labels.flush();
  if (streams.labels.lost()) {
    LabelTally::Count out = tally.out();
    printed = out.copies;
    resume = out.next_label;
  }
  return run.end(streams.labels, printed, resume);
}

}  // namespace stiklist
