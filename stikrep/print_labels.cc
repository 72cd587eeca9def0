#include "stikrep/print_labels.h"

#include "label/label_file.h"
#include "label/label_printer.h"

namespace stikrep {

namespace {

constinit LabelFile label_file;
constinit LabelPrinter printer;

}  // namespace

int print_labels(LabelRun& run, const CommandLine& command, const Streams& streams) {
  const LabelSettings& settings = command.options.label;
  if (!run.begin(streams.messages, settings,
                 LabelRun::Plan{command.names[0], RUN_LOG_NAME, LabelRun::Reading::FirstLabel, nullptr})) {
    return kStatusNotRun;
  }
  // Only the first label is printed: the reading stops where it ends.  A
  // label that could not be read whole is not printed at all.
  label_file.attach(run, streams.messages, LabelFile::Laying::Image);
  bool read = label_file.read_label(0) != LabelSource::Step::Fault;
  run.close_label_file();
  if (!read) return run.end(streams.labels, 0);
  printer.start(streams.labels, &run.log(), StockLayout{run.geometry()});
  printer.print(run.image().rows(), run.image().label_empty(), settings.label_count, 2);
  printer.finish(LabelPrinter::kLoneLabel);
  return run.end(streams.labels, printer.copies_out());
}

}  // namespace stikrep
