// stikgrid: prints test labels filled with a ruler pattern, so that label
// stock can be lined up in the printer before real labels are printed.
#include "common/program.h"
#include "stikgrid/command_line.h"
#include "stikgrid/ruler.h"

int main(int argc, char** argv) {
  TextOutput& out = start_program();
  stikgrid::CommandLine command = stikgrid::scan_command_line(argc, argv);
  if (!command.good) {
    stikgrid::print_usage(out, program_name(argc, argv, "stikgrid"));
    return end_program(kStatusNotRun);
  }
  stikgrid::print_pattern(out, command.settings);
  return end_program(kStatusDone);
}
