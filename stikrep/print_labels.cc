#include "stikrep/print_labels.h"

#include "common/program.h"
#include "label/label_run.h"

namespace stikrep {

namespace {

constinit LabelRun run;

}  // namespace

int print_labels(TextOutput& out, const LabelSettings& settings, const char* label_name) {
  if (!run.begin(out, settings, label_name, RUN_LOG_NAME)) return kStatusNotRun;
  // Only the first label is printed: the reading stops where it ends.
  run.reader.read_label(run.image, run.log, settings.lines);
  run.close_label_file();
  run.image.print_copies(out, settings.label_count);
  return run.end(run.image.labels_printed());
}

}  // namespace stikrep
