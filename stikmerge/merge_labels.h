// The work of stikmerge once its command line is good.
#ifndef STIKMERGE_MERGE_LABELS_H
#define STIKMERGE_MERGE_LABELS_H

#include "common/command_line.h"
#include "common/program.h"
#include "label/label_run.h"

namespace stikmerge {

// The run log, in the current folder.
inline constexpr const char* RUN_LOG_NAME = "stikmerge.log";

// Reads the label template, the first label of the first file named on the
// command line, and the data file, the second, a CSV file with a header;
// prints label_count copies of a label for each record of the data file
// (or as many as the record's -Q field gives), from the first record to
// the last that the command line asks for, its rows the template's filled
// from the record, to the labels stream, keeping the run log.  Returns the exit status: 0 when the labels were
// printed; 1 when a file could not be opened or read, the log not created,
// or the template or the data file had a fault (the message says where, on
// the messages stream and in the log, and the labels before it are
// printed); 255 when the log was not all written.
int merge_labels(LabelRun& run, const CommandLine& command, const Streams& streams);

}  // namespace stikmerge

#endif
