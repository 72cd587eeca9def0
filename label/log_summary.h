// The line a list printer ends its run with when its log holds entries
// about labels: how many of each kind, and where to read them.  A run that
// printed as asked still ends with 0; the line is for the user at the
// terminal, and for a script that would stop on it.
#ifndef STIK_LABEL_LOG_SUMMARY_H
#define STIK_LABEL_LOG_SUMMARY_H

#include "common/text_output.h"
#include "label/run_log.h"

// Writes to messages the summary of what log holds about labels, naming
// the log as log_name: " 203 labels with characters not in code page 850,
// 21 rows cut, 361 labels over 5 lines: see stikmerge.log", each kind that
// has entries in that order, then empty labels and cut fields.  Writes
// nothing for a log with none.
void put_log_summary(TextOutput& messages, const RunLog& log, const char* log_name);

#endif
