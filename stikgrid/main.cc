// stikgrid: prints test labels filled with a ruler pattern, so that label
// stock can be lined up in the printer before real labels are printed.
#include "common/program.h"
#include "label/label_geometry.h"
#include "stikgrid/definition.h"
#include "stikgrid/ruler.h"

int main(int argc, char** argv) {
  ProgramStart start = start_program(argc, argv, stikgrid::kProgram);
  const Options& options = start.command.options;
  if (start.run) stikgrid::print_pattern(start.streams.labels, options.label, options.across, count_of(options.gap));
  return end_program(start.status);
}
