#include "label/label_run.h"

#include "common/program.h"

bool LabelRun::begin(TextOutput& out, const LabelSettings& settings, const char* label_name, const char* log_name) {
  if (!label_source_.open(label_name)) {
    out.put(" Cannot open ");
    out.put(label_name);
    out.put("\n");
    return false;
  }
  // Writing the log would lose a label file that is the log itself, under
  // its own name or another link to it; that is refused like a log that
  // cannot be created.
  if (!log_sink_.open_held(log_name, label_source_.identity())) {
    out.put(" Cannot create log file ");
    out.put(log_name);
    out.put("\n");
    return false;
  }
  image.set_geometry(settings);
  log.log_parameters(settings);
  return true;
}

int LabelRun::end(long long printed) {
  log.log_labels_printed(printed);
  return log_output_.finish() ? kStatusDone : kStatusLost;
}
