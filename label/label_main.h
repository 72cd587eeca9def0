// The main of a label printer: the files on disk and the run over them, made
// once in static storage, given to the printer's work once its command line
// is good.
#ifndef STIK_LABEL_LABEL_MAIN_H
#define STIK_LABEL_LABEL_MAIN_H

#include "common/command_line.h"
#include "common/program.h"
#include "label/label_run.h"

// The work of a label printer; returns the exit status.
using LabelWork = int (*)(LabelRun& run, const CommandLine& command, const Streams& streams);

// Starts program (see start_program), does work when the command line is
// good, and returns the exit status (see end_program).
int label_program_main(int argc, const char* const* argv, const ProgramDefinition& program, LabelWork work);

#endif
