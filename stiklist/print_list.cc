#include "stiklist/print_list.h"

#include "common/program.h"
#include "label/label_run.h"

namespace stiklist {

namespace {

constinit LabelRun run;

}  // namespace

int print_list(TextOutput& out, const LabelSettings& settings, const char* label_name) {
  if (!run.begin(out, settings, label_name, RUN_LOG_NAME)) return kStatusNotRun;
  // One label at a time: each is printed before the next is read, so memory
  // stays the same whatever the length of the list.  The count is kept in 64
  // bits, so a long list never wraps it.
  long long printed = 0;
  while (run.reader.read_label(run.image, run.log, settings.lines)) {
    printed += run.image.print_copies(out, settings.label_count);
  }
  run.close_label_file();
  return run.end(printed);
}

}  // namespace stiklist
