// stikprint as a program: its option, its usage text and its defaults.
#ifndef STIKPRINT_DEFINITION_H
#define STIKPRINT_DEFINITION_H

#include <cstdint>

#include "common/command_line.h"
#include "common/program.h"

namespace stikprint {

// How long the printer may take, in seconds, to answer the connection, to
// take more of the job, and to close the connection once it has it all.
inline constexpr std::int16_t kDefaultTimeout = 30;

// The timeout the command line asked for (-T).  stikprint lays out no
// labels, so the option is kept in the field of the label count, which it
// has no other use for.
inline int timeout_seconds(const Options& options) { return options.label.label_count; }

extern const ProgramDefinition kProgram;

}  // namespace stikprint

#endif
