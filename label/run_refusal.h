// A list printer's run that cannot begin still takes its log, so that the
// log never tells an earlier run's story after the message of this one.
#ifndef STIK_LABEL_RUN_REFUSAL_H
#define STIK_LABEL_RUN_REFUSAL_H

#include "common/text_output.h"

// Says on messages that standard output writes the label file, or the data
// file (nullptr for none), which a list printer would read back without end.
void say_printing_into(TextOutput& messages, const char* label_name, const char* data_name);

#endif
