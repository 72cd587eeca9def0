// The stikgrid command line: its options and its usage text.
#ifndef STIKGRID_COMMAND_LINE_H
#define STIKGRID_COMMAND_LINE_H

#include "common/label_settings.h"
#include "common/text_output.h"

namespace stikgrid {

// The settings stikgrid starts from.
constexpr LabelSettings kStikgridDefaults{8, 40, 1, 5};

// Scans arguments 1 to argc - 1 into settings.  Returns false if any option
// was bad or read as 0; arguments that are not options are ignored.
bool scan_command_line(int argc, const char* const* argv, LabelSettings& settings);

// Writes the usage text, naming the program as program_name.
void print_usage(TextOutput& out, const char* program_name);

}  // namespace stikgrid

#endif
