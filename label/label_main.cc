/*
 * Runs a label printer from command line to exit status; a refused command line skips the work but
 * still ends through end_program.
 */
#include "label/label_main.h"

#include "common/file_io.h"

namespace {

constinit DiskFiles files;
constinit LabelRun run(files);

}  // namespace

int label_program_main(int argc, const char* const* argv, const ProgramDefinition& program, LabelWork work) {
  ProgramStart start = start_program(argc, argv, program);
  if (!start.run) return end_program(start.status);
  return end_program(work(run, start.command, start.streams));
}
