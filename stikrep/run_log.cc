/*
 * Builds each log entry from successive puts on the one TextOutput, keeping nothing between calls,
 * so entries stand in call order.
 */
#include "stikrep/run_log.h"

#include "stikrep/label_image.h"

void RunLog::log_parameters(const LabelSettings& settings) {
  out_->put(" Label Parameters:  Lines = ");
  out_->put_number(settings.lines);
  out_->put(", Columns = ");
  out_->put_number(settings.columns);
  out_->put(", Blanks = ");
  out_->put_number(settings.blanks);
  out_->put("\n");
}

void RunLog::log_truncation(const char* text) {
  out_->put(" Truncation of:\n    ");
  out_->put(text);
}

void RunLog::log_lines_exceeded(const LabelImage& image) {
  out_->put(" Number of Lines Exceeded\n");
  // No newline is added: a row brings the one stored with it. With no used rows the heading stands
  // alone.
  for (int row = 0; row < image.used_rows(); ++row) {
    out_->put("   ");
    out_->put(image.row_text(row));
  }
}

void RunLog::log_empty_label() { out_->put(" Attempt to print empty label\n"); }

void RunLog::log_labels_printed(std::int16_t count) {
  out_->put(" ");
  out_->put_number(count);
  out_->put(" Labels Printed\n");
}
