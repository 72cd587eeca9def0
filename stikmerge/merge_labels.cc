#include "stikmerge/merge_labels.h"

#include "common/code_page.h"
#include "label/label_preview.h"
#include "label/label_printer.h"
#include "label/list_loop.h"
#include "label/list_options.h"
#include "label/log_summary.h"
#include "label/list_plan.h"
#include "stikmerge/csv_labels.h"

namespace stikmerge {

namespace {

constinit CsvLabels labels;
constinit LabelNumbers numbers;
constinit LabelPrinter printer;
constinit LabelPreview preview;

}  // namespace

int merge_labels(LabelRun& run, const CommandLine& command, const Streams& streams) {
  const Options& options = command.options;
  const char* template_name = command.names[0];
  const char* data_name = command.names[1];
  const CodePage* input_page = find_code_page(options.input_code_page);
  const LabelRun::Plan plan{template_name, RUN_LOG_NAME, LabelRun::Reading::EveryLabel,
                            find_code_page(options.code_page), data_name, input_page};
  if (!run.begin(streams.messages, options.label, plan)) return kStatusNotRun;
  labels.begin_data(run, data_name, input_page);
  ListPlan list = list_plan(run, options, numbers);
  if (!labels.open(run, streams.messages, template_name, options.copies_field)) {
    run.close_label_file();
    return run.end(streams.labels, 0);
  }
  // A preview shows what the printer would have been sent in its place.
  bool previewing = options.was_given(OptionField::Preview) && preview.start(streams.labels, run.page());
  // A label a record, each filled and printed before the next record is
  // read.  A fault in a record stops the run there, with the labels before
  // it printed and the log naming it.
  printer.start(streams.labels, &run.log(), stock_layout(options, run.geometry()), options.first_label);
  printer.listen(previewing ? &preview : nullptr);
  ListEnd end = print_list(labels, run.image(), printer, list);
  run.close_label_file();
  int status = run.end(streams.labels, end.printed.printed, end.printed.resume);
  put_log_summary(streams.messages, run.log(), RUN_LOG_NAME);
  return status;
}

}  // namespace stikmerge
