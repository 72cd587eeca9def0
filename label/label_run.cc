#include "label/label_run.h"

#include <string_view>

#include "common/program.h"
#include "common/utf8.h"

namespace {

void say(TextOutput& messages, const char* what, const char* name) {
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

bool LabelRun::begin(TextOutput& messages, const LabelSettings& settings, const Plan& plan) {
  const char* label_name = plan.label_name;
  const char* log_name = plan.log_name;
  Reading reading = plan.reading;
  ByteSource* label_file = files_->open_input(label_name);
  if (label_file == nullptr) {
    say_cannot_open(messages, label_name, reading == Reading::EveryLabel ? files_->open_failure() : nullptr);
    return false;
  }
  data_ = nullptr;
  if (plan.data_name != nullptr) {
    data_ = names_standard_input(plan.data_name) ? files_->open_standard_input() : files_->open_input(plan.data_name);
    if (data_ == nullptr) {
      say_cannot_open(messages, plan.data_name, files_->open_failure());
      return false;
    }
  }
  // A list printed into its own file would read its own labels back without
  // end.
  if (reading == Reading::EveryLabel && files_->output_is_input()) {
    messages.put(" Cannot print into the label file ");
    messages.put(label_name);
    if (plan.data_name != nullptr) {
      messages.put(" or the data file ");
      messages.put(plan.data_name);
    }
    messages.put("\n");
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
  // A list printer reads its label file through the decoding stage, as
  // UTF-8 whatever it was saved in.
  if (reading == Reading::EveryLabel) {
    label_decoding_.attach(*label_file, plan.input_page);
    label_file = &label_decoding_;
  }
  label_input_.attach(*label_file,
                      reading == Reading::EveryLabel ? TextInput::LongLines::Whole : TextInput::LongLines::InPieces);
  image_.set_geometry(settings);
  if (plan.code_page != nullptr) {
    // The stage in and the stage out of the code page, around the rest.
    code_page_lines_.attach(label_input_, *plan.code_page);
    lines_ = &code_page_lines_;
    log_output_.attach(log_in_utf8_.emplace(*plan.code_page, *log_file));
    log_.use_code_page(code_page_number(*plan.code_page));
  } else {
    lines_ = &label_input_;
    log_output_.attach(*log_file);
  }
  reader_.attach(*lines_);
  log_.log_parameters(settings);
  if (plan.code_page == nullptr && reading == Reading::EveryLabel && looks_like_utf8()) log_.log_looks_like_utf8();
  return true;
}

bool LabelRun::looks_like_utf8() {
  // The start of the file, as far as the text input has read it ahead.
  label_input_.peek();
  std::string_view text = label_input_.ahead();
  if (text.starts_with("\xEF\xBB\xBF")) return true;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (at > 0 && text[at - 1] != '\n') continue;
    if (static_cast<unsigned char>(text[at]) < 0x80) continue;
    Utf8Character c = decode_utf8(text.data() + at, text.size() - at);
    if (c.status == Utf8Status::Valid && is_letter(c.code_point)) return true;
  }
  return false;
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
