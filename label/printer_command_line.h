// The command line of the label printers, stikrep and stiklist: their
// options, the label file argument, the usage text and the messages for a
// command line that cannot be run.  Each program gives its own name and
// starting settings.
#ifndef STIK_LABEL_PRINTER_COMMAND_LINE_H
#define STIK_LABEL_PRINTER_COMMAND_LINE_H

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

struct PrinterCommandLine {
  LabelSettings settings;
  OptionError error;
  int label_file;  // index of the label file argument, 0 when none was given
  // Only the program's name was given: the user asks for the usage text.
  bool usage_asked;
  // The label can be printed: a label file was named and no option failed.
  bool runnable() const { return label_file != 0 && error == OptionError::None; }
};

// Applies one option, given without its leading "-", to settings.  The field
// is set even when its value then fails its check.
void parse_option(const char* text, LabelSettings& settings, OptionError& error);

// Scans arguments 1 to argc - 1, starting from defaults.  Argument zero is
// the program's name and never an option.
PrinterCommandLine scan_printer_command_line(int argc, const char* const* argv, const LabelSettings& defaults);

// Writes the usage text, naming the program as program_name, with the
// program's own defaults (never the options given with it), and after it
// the message for error, if that has one.
void print_printer_usage(TextOutput& out, const char* program_name, const LabelSettings& defaults,
                         OptionError error);

#endif
