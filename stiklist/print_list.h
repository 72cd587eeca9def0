// The work of stiklist once its command line is good.
#ifndef STIKLIST_PRINT_LIST_H
#define STIKLIST_PRINT_LIST_H

#include "common/command_line.h"
#include "common/program.h"
#include "label/label_run.h"

namespace stiklist {

// The run log, in the current folder.
inline constexpr const char* RUN_LOG_NAME = "stiklist.log";

// Reads the labels of the label file named on the command line, in order,
// from the first to the last the command line asks for (every label unless
// -F or -T say otherwise), and prints label_count copies of each to the
// labels stream, each numbered on its bottom row with -K, keeping the
// run log: the output is what stikrep prints for each label on its own, one
// after the other.  Returns the exit status: 0 when the labels were printed,
// 1 when the label file could not be opened or read or the log not created
// (the message is on the messages stream), 255 when the log was not all
// written.
int print_list(LabelRun& run, const CommandLine& command, const Streams& streams);

}  // namespace stiklist

#endif
