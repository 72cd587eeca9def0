// stiklist: prints every label of a label file, in order, each laid out as
// stikrep lays out its label, and records the run in "stiklist.log".
#include "common/program.h"
#include "stiklist/command_line.h"
#include "stiklist/print_list.h"

int main(int argc, char** argv) {
  TextOutput& out = start_program();
  stiklist::CommandLine command = stiklist::scan_command_line(argc, argv);
  if (!command.runnable()) {
    stiklist::print_usage(out, program_name(argc, argv, "stiklist"), command.error);
    return end_program(command.usage_asked ? kStatusDone : kStatusNotRun);
  }
  return end_program(stiklist::print_list(out, command.settings, argv[command.label_file]));
}
