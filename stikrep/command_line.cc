/*
 * Hands scanning and usage printing to the shared label printer code, with kDefaults as the
 * starting settings.
 */
#include "stikrep/command_line.h"

namespace stikrep {

CommandLine scan_command_line(int argc, const char* const* argv) {
  return scan_printer_command_line(argc, argv, kDefaults);
}

void print_usage(TextOutput& out, const char* program_name, OptionError error) {
  print_printer_usage(out, program_name, kDefaults, error);
}

}  // namespace stikrep
