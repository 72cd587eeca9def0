#include "stikrep/print_labels.h"

namespace stikrep {

int print_labels(LabelRun& run, const CommandLine& command, const Streams& streams) {
  const LabelSettings& settings = command.options.label;
  if (!run.begin(streams.messages, settings,
                 LabelRun::Plan{command.names[0], RUN_LOG_NAME, LabelRun::Reading::FirstLabel, nullptr})) {
    return kStatusNotRun;
  }
  // Only the first label is printed: the reading stops where it ends.
  run.reader().read_label();
  run.close_label_file();
  // A label that could not be read whole is not printed at all.
  if (run.read_failed(streams.messages)) return run.end(streams.labels, 0);
  long long printed = run.image().print_copies(streams.labels, settings.label_count);
  streams.labels.flush();
  // The output holds nothing but the copies, so those whose bytes all went
  // out are as many as fit whole in what it delivered.
  std::size_t copy_bytes = run.image().copy_bytes();
  if (streams.labels.lost() && copy_bytes > 0) {
    auto whole = static_cast<long long>(streams.labels.delivered() / copy_bytes);
    if (whole < printed) printed = whole;
  }
  return run.end(streams.labels, printed);
}

}  // namespace stikrep
