// The stikrep command line: its options, the label file argument, the usage
// text and the messages for a command line that cannot be run.
#ifndef STIKREP_COMMAND_LINE_H
#define STIKREP_COMMAND_LINE_H

#include <cstdint>

#include "common/label_settings.h"
#include "common/text_output.h"

// The last failure found on the command line; a later one replaces an earlier
// one and nothing clears it.
enum class OptionError : std::int16_t {
  None = 0,
  BadOption = 1,
  MaxColumnsExceeded = 2,
  MaxLinesExceeded = 3,
  LabelCountZero = 4,
};

struct CommandLine {
  LabelSettings settings;
  OptionError error;
  int label_file;  // index of the label file argument, 0 when none was given
};

// The settings stikrep starts from.
constexpr LabelSettings kStikrepDefaults{8, 40, 1, 10};

// Applies one option, given without its leading "-", to settings.  The field
// is set even when its value then fails its check.
void parse_option(const char* text, LabelSettings& settings, OptionError& error);

// Scans arguments 1 to argc - 1.
CommandLine scan_command_line(int argc, const char* const* argv);

// Writes the usage text, naming the program as program_name.
void print_usage(TextOutput& out, const char* program_name);

// The line written after the usage text for error, or nullptr for none.
const char* option_error_message(OptionError error);

#endif
