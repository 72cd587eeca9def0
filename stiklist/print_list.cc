#include "stiklist/print_list.h"

#include "label/label_tally.h"

namespace stiklist {

int print_list(LabelRun& run, const CommandLine& command, const Streams& streams) {
  const LabelSettings& settings = command.options.label;
  if (!run.begin(streams.messages, settings, command.names[0], RUN_LOG_NAME, LabelRun::Reading::EveryLabel)) {
    return kStatusNotRun;
  }
  // One label at a time: each is printed before the next is read, so memory
  // stays the same whatever the length of the list.  The count is kept in 64
  // bits, so a long list never wraps it.  A label that could not be read
  // whole is not printed, and once the output is lost nothing more can
  // reach the printer: the list stops there.
  LabelTally tally(streams.labels);
  tally.start(1);
  long long printed = 0;
  long long labels = 0;
  while (!streams.labels.lost() && run.reader().read_label() && !run.read_failed(streams.messages)) {
    ++labels;
    printed += run.image().print_copies(streams.labels, settings.label_count);
    tally.mark(LabelTally::Count{printed, labels + 1});
  }
  long long resume = run.read_failed(streams.messages) ? labels + 1 : 0;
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
