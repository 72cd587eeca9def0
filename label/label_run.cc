#include "label/label_run.h"

#include "common/program.h"
#include "common/stop_signals.h"
#include "common/utf8.h"
#include "label/run_refusal.h"

namespace {

void say(TextOutput& messages, std::string_view what, const char* name) {
  messages.put(what);
  messages.put(name);
  messages.put("\n");
}

// A file that cannot be opened; a list printer says why, stikrep as it
// always has not.
void say_cannot_open(TextOutput& messages, const char* name, const char* reason) {
  messages.put(" Cannot open ");
  messages.put(name);
  if (reason != nullptr) {
    messages.put(": ");
    messages.put(reason);
  }
  messages.put("\n");
}

}  // namespace

LabelRun::Opened LabelRun::open_inputs(const Plan& plan) {
  Opened opened{true, files_->open_input(plan.label_name), nullptr, nullptr};
  data_ = nullptr;
  if (opened.label_file == nullptr) return Opened{false, nullptr, plan.label_name, files_->open_failure()};
  if (plan.data_name == nullptr) return opened;
  data_ = names_standard_input(plan.data_name) ? files_->open_standard_input() : files_->open_input(plan.data_name);
  if (data_ == nullptr) return Opened{false, opened.label_file, plan.data_name, files_->open_failure()};
  return opened;
}

bool LabelRun::begin(TextOutput& messages, const LabelSettings& settings, const Plan& plan) {
  const char* label_name = plan.label_name;
  Reading reading = plan.reading;
  Opened opened = open_inputs(plan);
  ByteSource* label_file = opened.label_file;
  const char* unopened = opened.unopened;
  const char* reason = opened.reason;
  // A list printer says why a file cannot be opened; stikrep, as it always
  // has, does not.
  if (!opened.all) say_cannot_open(messages, unopened, reading == Reading::EveryLabel ? reason : nullptr);
  // stikrep leaves the log as it was when its file cannot be opened; a list
  // printer takes its log all the same (see log_refusal).
  if (!opened.all && reading == Reading::FirstLabel) return false;
  // A list printed into its own file would read its own labels back without
  // end.
  bool into_input = opened.all && reading == Reading::EveryLabel && files_->output_is_input();
  if (into_input) say_printing_into(messages, label_name, plan.data_name);
  // A log that is the label file itself, or standard output's file, is
  // refused like one that cannot be created.
  ByteSink* log_file = files_->open_log(plan.log_name, reading == Reading::EveryLabel ? &messages : nullptr);
  if (log_file == nullptr) {
    say(messages, " Cannot create log file ", plan.log_name);
    return false;
  }
  if (!opened.all || into_input) return log_refusal(*log_file, settings, plan, unopened, reason);
  // Both files are open from here on.
  label_name_ = label_name;
  read_error_ = false;
  failed_ = false;
  // A list printer reads its label file through the decoding stage, as
  // UTF-8 whatever it was saved in.
  if (reading == Reading::EveryLabel) {
    label_decoding_.attach(*label_file, plan.input_page);
    label_file = &label_decoding_;
  }
  label_input_.attach(*label_file, reading == Reading::EveryLabel ? TextInput::LongLines::Whole
                                                                  : TextInput::LongLines::InPieces);
  geometry_ = held_geometry(settings);
  image_.set_geometry(geometry_);
  page_ = plan.code_page;
  if (page_ != nullptr) {
    // The code page's stage, between the sources and the image.
    code_page_rows_.attach(*page_, image_);
    rows_ = &code_page_rows_;
  } else {
    rows_ = &image_;
  }
  log_.use_code_page(page_);
  log_output_.attach(*log_file);
  log_.log_parameters(settings);
  if (page_ == nullptr && reading == Reading::EveryLabel) {
    // The start of the file, as far as the text input has read it ahead.
    label_input_.peek();
    if (looks_like_utf8(label_input_.ahead())) log_.log_looks_like_utf8();
  }
  return true;
}

bool LabelRun::read_failed(TextOutput& messages) {
  if (read_error_ || !label_input_.failed()) return read_error_;
  read_error_ = true;
  say(messages, kCannotRead, label_name_);
  log_.log_read_error(label_name_);
  return true;
}

int LabelRun::end(TextOutput& labels, long long printed, long long resume) {
  // Standard output is closed before the log, so that the log can say that
  // it was lost, by a failed close as well.
  bool labels_whole = labels.finish();
  if (!labels_whole) log_.log_output_lost();
  int stopped = stop_signal();
  if (stopped != 0) log_.log_stopped(stopped);
  if (resume > 0) log_.log_resume(resume);
  if (stopped == 0) log_.log_labels_printed(printed);
  if (!log_output_.finish() || !labels_whole) return kStatusLost;
  return read_error_ || failed_ ? kStatusNotRun : kStatusDone;
}
