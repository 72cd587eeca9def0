// stikrep: prints copies of a label read from a label file, laid out to the
// label's width, and records each run in "stikrep.log".
#include "common/program.h"
#include "stikrep/command_line.h"
#include "stikrep/print_labels.h"

int main(int argc, char** argv) {
  TextOutput& out = start_program();
  stikrep::CommandLine command = stikrep::scan_command_line(argc, argv);
  if (!command.runnable()) {
    stikrep::print_usage(out, program_name(argc, argv, "stikrep"), command.error);
    return end_program(command.usage_asked ? kStatusDone : kStatusNotRun);
  }
  return end_program(stikrep::print_labels(out, command.settings, argv[command.label_file]));
}
