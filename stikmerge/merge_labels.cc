#include "stikmerge/merge_labels.h"

#include "common/code_page.h"
#include "label/label_printer.h"
#include "label/list_loop.h"
#include "label/list_options.h"
#include "label/list_plan.h"
#include "stikmerge/csv_labels.h"

namespace stikmerge {

namespace {

constinit CsvLabels labels;
constinit LabelNumbers numbers;
constinit LabelPrinter printer;

}  // namespace

int merge_labels(LabelRun& run, const CommandLine& command, const Streams& streams) {
  const Options& options = command.options;
  const char* template_name = command.names[0];
  const char* data_name = command.names[1];
  const LabelRun::Plan plan{template_name, RUN_LOG_NAME, LabelRun::Reading::EveryLabel,
                            find_code_page(options.code_page), data_name};
  if (!run.begin(streams.messages, options.label, plan)) return kStatusNotRun;
  ListPlan list = list_plan(run, options, numbers);
  if (!labels.open(run, streams.messages, template_name, data_name, options.copies_field)) {
    run.close_label_file();
    return run.end(streams.labels, 0);
  }
  // A label a record, each filled and printed before the next record is
  // read.  A fault in a record stops the run there, with the labels before
  // it printed and the log naming it.
  printer.start(streams.labels, &run.log(), stock_layout(options, run.geometry()), options.first_label);
  ListEnd end = print_list(labels, run.image(), printer, list);
  run.close_label_file();
  return run.end(streams.labels, end.printed.printed, end.printed.resume);
}

}  // namespace stikmerge
