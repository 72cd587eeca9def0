// stikgrid: prints test labels filled with a ruler pattern, so that label
// stock can be lined up in the printer before real labels are printed.
#include "common/program.h"
#include "stikgrid/definition.h"
#include "stikgrid/ruler.h"

int main(int argc, char** argv) {
  ProgramStart start = start_program(argc, argv, stikgrid::kProgram);
  if (start.run) stikgrid::print_pattern(start.streams.labels, start.command.options.label);
  return end_program(start.status);
}
