#include "stikrep/print_labels.h"

namespace stikrep {

int print_labels(LabelRun& run, const CommandLine& command, const Streams& streams) {
  const LabelSettings& settings = command.options.label;
  if (!run.begin(streams.messages, settings, command.names[0], RUN_LOG_NAME)) return kStatusNotRun;
  // Only the first label is printed: the reading stops where it ends.
  run.reader().read_label();
  run.close_label_file();
  return run.end(run.image().print_copies(streams.labels, settings.label_count));
}

}  // namespace stikrep
