/*
 * Writes one line of text from the log's counts, piece by piece. A kind with no entries is passed
 * over, and the flag first, shared by the calls of put_count, sets a comma before each kind but
 * the first one written.
 */
#include "label/log_summary.h"

#include <string_view>

namespace {

// Writes one count and its words, one or many, after the counts before.
void put_count(TextOutput& out, bool& first, long long count, std::string_view one, std::string_view many) {
  if (count <= 0) return;
  out.put(first ? " " : ", ");
  first = false;
  out.put_number(count);
  out.put(count == 1 ? one : many);
}

}  // namespace

void put_log_summary(TextOutput& messages, const RunLog& log, const char* log_name) {
  const LabelEntryCounts& counts = log.counts();
  if (!counts.any()) return;
  bool first = true;
  // The page number completes the words before it, so both hang on the same count: put_count
  // writes nothing for 0, and the number would be left standing alone.
  if (counts.labels_not_in_code_page > 0) {
    put_count(messages, first, counts.labels_not_in_code_page, " label with characters not in code page ",
              " labels with characters not in code page ");
    messages.put_number(log.code_page());
  }
  put_count(messages, first, counts.rows_cut, " row cut", " rows cut");
  if (counts.labels_over_lines > 0) {
    put_count(messages, first, counts.labels_over_lines, " label over ", " labels over ");
    messages.put_number(log.label_lines());
    messages.put(log.label_lines() == 1 ? " line" : " lines");
  }
  put_count(messages, first, counts.empty_labels, " empty label", " empty labels");
  put_count(messages, first, counts.fields_cut, " field cut", " fields cut");
  messages.put(": see ");
  messages.put(log_name);
  messages.put("\n");
}
