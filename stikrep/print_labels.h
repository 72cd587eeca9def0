// The work of stikrep once its command line is good.
#ifndef STIKREP_PRINT_LABELS_H
#define STIKREP_PRINT_LABELS_H

#include "common/label_settings.h"
#include "common/text_output.h"

namespace stikrep {

// The run log, in the current folder.
inline constexpr const char* RUN_LOG_NAME = "stikrep.log";

// Reads the first label of the file label_name and prints
// settings.label_count copies of it to out, keeping the run log.  Returns
// the exit status: 0 when the labels were printed, 1 when the label file
// could not be opened or the log not created (the message is on out), 255
// when the log was not all written.
int print_labels(TextOutput& out, const LabelSettings& settings, const char* label_name);

}  // namespace stikrep

#endif
