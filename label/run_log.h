// The run log: what a run used, what it had to cut and what it printed.
//
// Its entries come in this order, and only the run log's users below write
// them: the parameter entry first (LabelRun, once the files are open), that
// the label file looks like UTF-8 (LabelRun, for the list printers), that
// the data file does (stikmerge), and
// the first label a list printer starts at, when it was given (the list
// printer); then, label by label, under the label's heading in a list
// printer's log (the list printer numbers the labels; the heading is
// written only for a label that has entries), the entries of its reading
// and layout (LabelImage:
// truncations as each row is laid out, a label taller than its lines once,
// at its first extra line) and of its printing (LabelImage: an empty label,
// once for each copy asked of it; LabelsAcross: verbatim rows cut to make
// room for the label to their right); a read error, where the reading stopped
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

#include "common/code_page.h"
#include "common/label_settings.h"
#include "common/text_output.h"

class RunLog {
 public:
  constexpr explicit RunLog(TextOutput& out) : out_(&out) {}
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // The settings the label is laid out with; the copy count is not logged.
  void log_parameters(const LabelSettings& settings);
  // The first label of a list that the run prints, by its number in the
  // file.
  void log_first_label(long long label);
  // A label file read as it stands that plainly is UTF-8.
  void log_looks_like_utf8();
  // The same of a data file, whose text fills the labels as it stands.
  void log_data_looks_like_utf8();
  // Starts the entries of the label numbered label in the file, or taken
  // from line of the data file: they are headed by the label's number, and
  // its line, should there be any.
  void begin_label(long long label, std::uint64_t line = 0) {
    label_ = label;
    label_line_ = line;
  }
  // An entry of the label's own, a text of one line.
  void log_label_note(std::string_view text);
  // The code page the label file was converted to, for the entries that
  // name it.
  void use_code_page(std::int32_t number) { code_page_ = number; }
  // A row with characters the code page lacks, or bytes that were not
  // UTF-8, which print as "?": the row as it was read, each of those shown
  // as U+XXXX, or an invalid byte as \xXX.  The marks stand by their place in
  // the line, lead characters before text.
  void log_not_in_code_page(std::string_view text, std::span<const ConversionMark> marks, std::size_t lead);
  // A line that had to be cut, as it was before the cut.  Nothing is added
  // after it, so a text without a newline runs into the next entry.  A line
  // that went on beyond text (longer) is quoted as far as text goes, and
  // "..." says that it went on.
  void log_truncation(std::string_view text, bool longer = false);
  // A verbatim row cut to its label's width because a label stands to its
  // right: the line as it was, its quote and the row.
  void log_verbatim_cut(std::string_view row);
  // A label taller than the label's lines, with the rows kept, each as it is
  // stored (its own newline ends it).
  void log_lines_exceeded(std::span<const std::string_view> rows);
  // An empty label that copies were asked of: one entry for each copy.
  void log_empty_label(std::int16_t copies);
  // The file name could not be read to its end.  This and the entries below
  // are the run's, not a label's.
  void log_read_error(const char* name);
  // Not all that was printed reached standard output.
  void log_output_lost();
  // What stopped the run, a text of one line.
  void log_fault(std::string_view text);
  // The label, by its number in the file, that a list stopped short at.
  void log_resume(long long label);
  void log_labels_printed(long long count);

 private:
  // Writes the heading of the label whose entries begin, once.
  void head_label();

  TextOutput* out_;
  long long label_ = 0;  // the label whose heading is still to come, or 0
  std::uint64_t label_line_ = 0;
  std::int32_t code_page_ = 0;
};

#endif
