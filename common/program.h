// What every program's main does around its own work: the standard output
// it writes everything to, the name it gives itself in its usage text, and
// the exit status once the output is closed.
#ifndef STIK_COMMON_PROGRAM_H
#define STIK_COMMON_PROGRAM_H

#include "common/text_output.h"

// Exit statuses shared by the programs.
inline constexpr int kStatusDone = 0;     // the run did its work
inline constexpr int kStatusNotRun = 1;   // a message or the usage text says why
inline constexpr int kStatusLost = 255;   // output or the run log was lost

// Prepares the standard streams (see prepare_standard_streams) and returns
// standard output as a text stream.  Called once, first thing in main.
TextOutput& start_program();

// The name the program was started under, or fallback when it was started
// with no name or an empty one (as Linux passes for an empty vector).
const char* program_name(int argc, const char* const* argv, const char* fallback);

// Closes standard output and returns the exit status: status, unless
// anything written to standard output was lost, which a full disk or a
// closed pipe must not pass for a good run.
int end_program(int status);

#endif
