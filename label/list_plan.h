// A list printer's options as the plan of its list: the copies, the labels
// from the first to the last, and the numbering stage should -K ask for it;
// the range logged as the run log's header states.
#ifndef STIK_LABEL_LIST_PLAN_H
#define STIK_LABEL_LIST_PLAN_H

#include "common/command_line.h"
#include "label/label_numbers.h"
#include "label/label_run.h"
#include "label/list_loop.h"

// The plan of the list that options ask for, run having begun: logs the
// first and the last label where they were given, and starts numbers with
// the run's geometry when each label is to be numbered.
ListPlan list_plan(LabelRun& run, const Options& options, LabelNumbers& numbers);

#endif
