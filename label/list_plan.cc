/*
 * Builds the plan of a list from the options, logging the range on the way; the plan points at the
 * caller's numbers, which must therefore outlive it.
 */
#include "label/list_plan.h"

ListPlan list_plan(LabelRun& run, const Options& options, LabelNumbers& numbers) {
  ListPlan plan{options.label.label_count, options.first_label, 0, nullptr};
  if (options.was_given(OptionField::FirstLabel)) run.log().log_first_label(options.first_label);
  if (options.was_given(OptionField::LastLabel)) {
    run.log().log_last_label(options.last_label);
    plan.last_label = options.last_label;
  }
  if (options.number_labels) {
    numbers.start(run.geometry(), run.log());
    plan.numbers = &numbers;
  }
  return plan;
}
