// The run log: what a run used, what it had to cut and what it printed.
//
// Its entries come in this order, and only the run log's users below write
// them: the parameter entry first (LabelRun, once the files are open); then,
// label by label, the entries of its reading and layout (LabelImage:
// truncations as each row is laid out, a label taller than its lines once,
// at its first extra line) and of its printing (LabelImage: an empty label,
// once for each copy asked of it); a read error, where the reading stopped
// (LabelRun); then, when the run ends, that output was lost, the label to
// resume from when a list stopped short (LabelRun, for the list printers),
// and the count entry last (LabelRun).  A log without its count entry is
// the log of a run that did not finish.  The log writes what it is given and
// knows nothing of where it came from.
#ifndef STIK_LABEL_RUN_LOG_H
#define STIK_LABEL_RUN_LOG_H

#include <cstdint>
#include <span>
#include <string_view>

#include "common/label_settings.h"
#include "common/text_output.h"

class RunLog {
 public:
  constexpr explicit RunLog(TextOutput& out) : out_(&out) {}
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // The settings the label is laid out with; the copy count is not logged.
  void log_parameters(const LabelSettings& settings);
  // A line that had to be cut, as it was before the cut.  Nothing is added
  // after it, so a text without a newline runs into the next entry.
  void log_truncation(std::string_view text);
  // A label taller than the label's lines, with the rows kept, each as it is
  // stored (its own newline ends it).
  void log_lines_exceeded(std::span<const std::string_view> rows);
  // An empty label that copies were asked of: one entry for each copy.
  void log_empty_label(std::int16_t copies);
  // The file name could not be read to its end.
  void log_read_error(const char* name);
  // Not all that was printed reached standard output.
  void log_output_lost();
  // The label, by its number in the file, that a list stopped short at.
  void log_resume(long long label);
  void log_labels_printed(long long count);

 private:
  TextOutput* out_;
};

#endif
