#include "label/label_run.h"

#include "common/program.h"
#include "common/utf8.h"

namespace {

void say(TextOutput& messages, std::string_view what, const char* name) {
  messages.put(what);
  messages.put(name);
  messages.put("\n");
}

}  // namespace

bool LabelRun::begin(TextOutput& messages, const LabelSettings& settings, const Plan& plan) {
  ByteSource* label_file = files_->open_input(plan.label_name);
  if (label_file == nullptr) {
    say(messages, " Cannot open ", plan.label_name);
    return false;
  }
  data_ = nullptr;
  if (plan.data_name != nullptr && (data_ = files_->open_input(plan.data_name)) == nullptr) {
    say(messages, " Cannot open ", plan.data_name);
    return false;
  }
  // A list printed into its own file would read its own labels back without
  // end.
  if (plan.reading == Reading::EveryLabel && files_->output_is_input()) {
    messages.put(" Cannot print into the label file ");
    messages.put(plan.label_name);
    if (plan.data_name != nullptr) {
      messages.put(" or the data file ");
      messages.put(plan.data_name);
    }
    messages.put("\n");
    return false;
  }
  // A log that is the label file itself, or standard output's file, is
  // refused like one that cannot be created.
  ByteSink* log_file = files_->open_log(plan.log_name);
  if (log_file == nullptr) {
    say(messages, " Cannot create log file ", plan.log_name);
    return false;
  }
  label_name_ = plan.label_name;
  read_error_ = false;
  failed_ = false;
  label_input_.attach(*label_file, plan.reading == Reading::EveryLabel ? TextInput::LongLines::Whole
                                                                       : TextInput::LongLines::InPieces);
  geometry_ = held_geometry(settings);
  image_.set_geometry(geometry_);
  page_ = plan.code_page;
  if (page_ != nullptr) {
    // The stage in and the stage out of the code page, around the rest.
    code_page_rows_.attach(*page_, image_);
    rows_ = &code_page_rows_;
  } else {
    rows_ = &image_;
  }
  log_.use_code_page(page_);
  log_output_.attach(*log_file);
  log_.log_parameters(settings);
  if (page_ == nullptr && plan.reading == Reading::EveryLabel) {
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
  labels.flush();
  if (labels.lost()) log_.log_output_lost();
  if (resume > 0) log_.log_resume(resume);
  log_.log_labels_printed(printed);
  if (!log_output_.finish() || labels.lost()) return kStatusLost;
  return read_error_ || failed_ ? kStatusNotRun : kStatusDone;
}
