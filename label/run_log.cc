#include "label/run_log.h"

void RunLog::log_parameters(const LabelSettings& settings) {
  out_->put(" Label Parameters:  Lines = ");
  out_->put_number(settings.lines);
  out_->put(", Columns = ");
  out_->put_number(settings.columns);
  out_->put(", Blanks = ");
  out_->put_number(settings.blanks);
  out_->put("\n");
}

void RunLog::log_first_label(long long label) {
  out_->put(" First label ");
  out_->put_number(label);
  out_->put("\n");
}

void RunLog::head_label() {
  if (label_ == 0) return;
  out_->put(" Label ");
  out_->put_number(label_);
  out_->put(":\n");
  label_ = 0;
}

void RunLog::log_truncation(std::string_view text, bool longer) {
  head_label();
  out_->put(" Truncation of:\n    ");
  if (!longer) {
    out_->put(text);
    return;
  }
  bool newline = !text.empty() && text.back() == '\n';
  if (newline) text.remove_suffix(1);
  out_->put(text);
  out_->put(newline ? "...\n" : "...");
}

void RunLog::log_lines_exceeded(std::span<const std::string_view> rows) {
  head_label();
  out_->put(" Number of Lines Exceeded\n");
  for (std::string_view row : rows) {
    out_->put("   ");
    out_->put(row);
  }
}

void RunLog::log_empty_label(std::int16_t copies) {
  if (copies <= 0) return;
  head_label();
  out_->put_repeated(" Attempt to print empty label\n", static_cast<std::uint64_t>(copies));
}

void RunLog::log_read_error(const char* name) {
  label_ = 0;
  out_->put(" Cannot read ");
  out_->put(name);
  out_->put("\n");
}

void RunLog::log_output_lost() {
  label_ = 0;
  out_->put(" Output lost\n");
}

void RunLog::log_resume(long long label) {
  out_->put(" Resume from label ");
  out_->put_number(label);
  out_->put("\n");
}

void RunLog::log_labels_printed(long long count) {
  label_ = 0;
  out_->put(" ");
  out_->put_number(count);
  out_->put(" Labels Printed\n");
}
