#include "stiklist/print_list.h"

namespace stiklist {

int print_list(LabelRun& run, const CommandLine& command, const Streams& streams) {
  const LabelSettings& settings = command.options.label;
  if (!run.begin(streams.messages, settings, command.names[0], RUN_LOG_NAME)) return kStatusNotRun;
  // One label at a time: each is printed before the next is read, so memory
  // stays the same whatever the length of the list.  The count is kept in 64
  // bits, so a long list never wraps it.
  long long printed = 0;
  while (run.reader().read_label()) printed += run.image().print_copies(streams.labels, settings.label_count);
  run.close_label_file();
  return run.end(printed);
}

}  // namespace stiklist
