// The stikrep command line: the label printers' options, with stikrep's own
// starting settings.
#ifndef STIKREP_COMMAND_LINE_H
#define STIKREP_COMMAND_LINE_H

#include "common/label_settings.h"
#include "common/text_output.h"
#include "label/printer_command_line.h"

namespace stikrep {

// The settings stikrep starts from.
inline constexpr LabelSettings kDefaults{8, 40, 1, 10};

using CommandLine = PrinterCommandLine;

// Scans arguments 1 to argc - 1.
inline CommandLine scan_command_line(int argc, const char* const* argv) {
  return scan_printer_command_line(argc, argv, kDefaults);
}

// Writes the usage text, naming the program as program_name, and the message
// for error if it has one.
inline void print_usage(TextOutput& out, const char* program_name, OptionError error) {
  print_printer_usage(out, program_name, kDefaults, error);
}

}  // namespace stikrep

#endif
