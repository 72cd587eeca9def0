// The stikgrid command line: its options and its usage text.
#ifndef STIKGRID_COMMAND_LINE_H
#define STIKGRID_COMMAND_LINE_H

#include "common/label_settings.h"
#include "common/text_output.h"

namespace stikgrid {

// The settings stikgrid starts from.
inline constexpr LabelSettings kDefaults{8, 40, 1, 5};

struct CommandLine {
  LabelSettings settings;
  // False once any option was bad or read as 0; nothing clears it.
  bool good;
};

// Scans arguments 1 to argc - 1, starting from the defaults; arguments that
// are not options are ignored.  Argument zero is the program's name and
// never an option.
CommandLine scan_command_line(int argc, const char* const* argv);

// Writes the usage text, naming the program as program_name.
void print_usage(TextOutput& out, const char* program_name);

}  // namespace stikgrid

#endif
