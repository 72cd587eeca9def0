// The work of stiklist once its command line is good.
#ifndef STIKLIST_PRINT_LIST_H
#define STIKLIST_PRINT_LIST_H

#include "common/label_settings.h"
#include "common/text_output.h"

namespace stiklist {

// The run log, in the current folder.
inline constexpr const char* RUN_LOG_NAME = "stiklist.log";

// Reads every label of the file label_name, in order, and prints
// settings.label_count copies of each to out, keeping the run log: the
// output is what stikrep prints for each label on its own, one after the
// other.  Returns the exit status: 0 when the labels were printed, 1 when
// the label file could not be opened or the log not created (the message is
// on out), 255 when the log was not all written.
int print_list(TextOutput& out, const LabelSettings& settings, const char* label_name);

}  // namespace stiklist

#endif
