#include "label/label_run.h"

#include "common/program.h"

namespace {

void say(TextOutput& messages, const char* what, const char* name) {
  messages.put(what);
  messages.put(name);
  messages.put("\n");
}

}  // namespace

bool LabelRun::begin(TextOutput& messages, const LabelSettings& settings, const char* label_name,
                     const char* log_name, Reading reading) {
  ByteSource* label_file = files_->open_input(label_name);
  if (label_file == nullptr) {
    say(messages, " Cannot open ", label_name);
    return false;
  }
  // A list printed into its own file would read its own labels back without
  // end.
  if (reading == Reading::EveryLabel && files_->output_is_input()) {
    say(messages, " Cannot print into the label file ", label_name);
    return false;
  }
  // A log that is the label file itself, or standard output's file, is
  // refused like one that cannot be created.
  ByteSink* log_file = files_->open_log(log_name);
  if (log_file == nullptr) {
    say(messages, " Cannot create log file ", log_name);
    return false;
  }
  label_name_ = label_name;
  read_error_ = false;
  label_input_.attach(*label_file,
                      reading == Reading::EveryLabel ? TextInput::LongLines::Whole : TextInput::LongLines::InPieces);
  log_output_.attach(*log_file);
  image_.set_geometry(settings);
  log_.log_parameters(settings);
  return true;
}

bool LabelRun::read_failed(TextOutput& messages) {
  if (read_error_ || !label_input_.failed()) return read_error_;
  read_error_ = true;
  say(messages, " Cannot read ", label_name_);
  log_.log_read_error(label_name_);
  return true;
}

int LabelRun::end(TextOutput& labels, long long printed, long long resume) {
  labels.flush();
  if (labels.lost()) log_.log_output_lost();
  if (resume > 0) log_.log_resume(resume);
  log_.log_labels_printed(printed);
  if (!log_output_.finish()) return kStatusLost;
  return read_error_ ? kStatusNotRun : kStatusDone;
}
