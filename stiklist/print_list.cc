/*
 * Ties one run together: it begins the run, has list_plan settle which labels to print, and lets
 * the list loop take them from the label file through the run's image to the printer. The reader,
 * numbers, printer and preview are static, so each run attaches or starts them again before use.
 */
#include "stiklist/print_list.h"

#include "common/code_page.h"
#include "label/label_file.h"
#include "label/label_preview.h"
#include "label/label_printer.h"
#include "label/list_loop.h"
#include "label/list_options.h"
#include "label/log_summary.h"
#include "label/list_plan.h"

namespace stiklist {

namespace {

constinit LabelFile label_file;
constinit LabelNumbers numbers;
constinit LabelPrinter printer;
constinit LabelPreview preview;

}  // namespace

int print_list(LabelRun& run, const CommandLine& command, const Streams& streams) {
  const Options& options = command.options;
  const LabelRun::Plan plan{command.names[0], RUN_LOG_NAME, LabelRun::Reading::EveryLabel,
                            find_code_page(options.code_page), nullptr, find_code_page(options.input_code_page)};
  // Nothing is attached or started yet, so a run that cannot begin has nothing to close.
  if (!run.begin(streams.messages, options.label, plan)) return kStatusNotRun;
  ListPlan list = list_plan(run, options, numbers);
  label_file.attach(run, streams.messages, LabelFile::Laying::Plain);
  // A preview shows what the printer would have been sent in its place.
  bool previewing = options.was_given(OptionField::Preview) && preview.start(streams.labels, run.page());
  printer.start(streams.labels, &run.log(), stock_layout(options, run.geometry()), options.first_label);
  printer.listen(previewing ? &preview : nullptr);
  // Four arguments select the list loop's overload, so this is no recursion.
  ListEnd end = print_list(label_file, run.image(), printer, list);
  run.close_label_file();
  // The summary waits for end, which can still log a lost output.
  int status = run.end(streams.labels, end.printed.printed, end.printed.resume);
  put_log_summary(streams.messages, run.log(), RUN_LOG_NAME);
  return status;
}

}  // namespace stiklist
