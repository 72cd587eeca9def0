#include "label/label_run.h"

#include "common/program.h"

bool LabelRun::begin(TextOutput& messages, const LabelSettings& settings, const char* label_name,
                     const char* log_name) {
  ByteSource* label_file = files_->open_input(label_name);
  if (label_file == nullptr) {
    messages.put(" Cannot open ");
    messages.put(label_name);
    messages.put("\n");
    return false;
  }
  // A log that is the label file itself is refused like one that cannot be
  // created.
  ByteSink* log_file = files_->open_log(log_name);
  if (log_file == nullptr) {
    messages.put(" Cannot create log file ");
    messages.put(log_name);
    messages.put("\n");
    return false;
  }
  label_input_.attach(*label_file);
  log_output_.attach(*log_file);
  image_.set_geometry(settings);
  log_.log_parameters(settings);
  return true;
}

int LabelRun::end(long long printed) {
  log_.log_labels_printed(printed);
  return log_output_.finish() ? kStatusDone : kStatusLost;
}
