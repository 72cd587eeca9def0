// stikprint: copies standard input, unchanged, to a printer (a network
// printer's raw port, a print queue, a device, or a printer by its Windows
// name) and ends with 0 only when the printer took every byte.
#include "common/program.h"
#include "stikprint/ports.h"
#include "stikprint/print_job.h"
#include "stikprint/definition.h"

int main(int argc, char** argv) {
  ProgramStart start = start_program(argc, argv, stikprint::kProgram);
  if (start.run) {
    start.status = stikprint::print_job(start.command, start.streams.messages, stikprint::platform_routes());
  }
  return end_program(start.status);
}
