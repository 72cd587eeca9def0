// The run log, "stikrep.log": what a run used, what it had to cut and what it
// printed.
#ifndef STIKREP_RUN_LOG_H
#define STIKREP_RUN_LOG_H

#include <cstdint>

#include "common/label_settings.h"
#include "common/text_output.h"

class LabelImage;

inline constexpr const char* RUN_LOG_NAME = "stikrep.log";

class RunLog {
 public:
  explicit RunLog(TextOutput& out) : out_(&out) {}

  // The settings the label is laid out with; the copy count is not logged.
  void log_parameters(const LabelSettings& settings);
  // A line that had to be cut, as it was before the cut.  Nothing is added
  // after it, so a text without a newline runs into the next entry.
  void log_truncation(const char* text);
  // A label taller than the label's lines, with the rows kept.
  void log_lines_exceeded(const LabelImage& image);
  void log_empty_label();
  void log_labels_printed(std::int16_t count);

 private:
  TextOutput* out_;
};

#endif
