// The work of stikrep once its command line is good.
#ifndef STIKREP_PRINT_LABELS_H
#define STIKREP_PRINT_LABELS_H

#include "common/command_line.h"
#include "common/program.h"
#include "label/label_run.h"

namespace stikrep {

// The run log, in the current folder.
inline constexpr const char* RUN_LOG_NAME = "stikrep.log";

// Reads the first label of the label file named on the command line and
// prints label_count copies of it to the labels stream, keeping the run log.
// Returns the exit status: 0 when the labels were printed, 1 when the label
// file could not be opened or read or the log not created (the message is
// on the messages stream), 255 when the log was not all written.
int print_labels(LabelRun& run, const CommandLine& command, const Streams& streams);

}  // namespace stikrep

#endif
