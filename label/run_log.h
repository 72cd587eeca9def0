// The run log: what a run used, what it had to cut and what it printed.
//
// Its entries come in this order, and only the run log's users below write
// them: the parameter entry first (LabelRun, once the files are open), that
// the label file looks like UTF-8 (LabelRun, for the list printers), that
// the data file does (stikmerge), and
// the first label a list printer starts at and the last it prints, when
// they were given (the list printer's work); then, label by label, under the label's heading in a
// list printer's log (the source of the labels numbers them; the heading is
// written only for a label that has entries), the entries of its layout
// (LabelImage: characters the code page lacks and truncations as each row
// is laid out, a label taller than its lines once, at its first extra row;
// the source's own: fields cut, a record that asks for no copies), of its
// number (LabelNumbers, with -K: no room for it) and of its printing
// (LabelPrinter: an empty label, once for each copy asked of it; verbatim
// rows cut to make room for the label to their right); a read error or a fault of the data, where the reading stopped
// (LabelRun, the source); then, when the run ends, that output was lost,
// that a signal stopped it, the label to resume from when a list stopped
// short, and the count entry last (LabelRun), which a run stopped by a
// signal leaves out.  A log without its count entry is the log of a run
// that did not finish.  The log writes what it is given and knows nothing
// of where it came from.
#ifndef STIK_LABEL_RUN_LOG_H
#define STIK_LABEL_RUN_LOG_H

#include <cstdint>
#include <span>
#include <string_view>

#include "common/code_page.h"
#include "common/label_settings.h"
#include "common/text_output.h"
#include "label/label_row.h"

// The entries about labels that a log holds, counted as they are written,
// for the summary a list printer ends with.
struct LabelEntryCounts {
  long long labels_not_in_code_page = 0;  // labels with a row of characters the page lacks
  long long rows_cut = 0;                 // truncations, of whatever kind
  long long labels_over_lines = 0;        // labels taller than their lines
  long long empty_labels = 0;             // an entry for each copy asked of one
  long long fields_cut = 0;               // fields of a record cut to what a field keeps
  // Whether there is any of them.
  bool any() const {
    return labels_not_in_code_page + rows_cut + labels_over_lines + empty_labels + fields_cut > 0;
  }
};

// The words of entries that more than one entry, or a message, begins with.
inline constexpr std::string_view kCannotRead = " Cannot read ";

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
  // The last label of a list that the run prints, by its number in the
  // file.
  void log_last_label(long long label);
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
    in_label_ = {};
  }
  // An entry of the label's own, a text of one line.
  void log_label_note(std::string_view text);
  // An entry of the label's own that says a field of its record was cut,
  // a text of one line.
  void log_field_cut(std::string_view text);
  // The code page the labels were converted to, or nullptr for none: the
  // entries that quote a row give its text back in UTF-8, and name the
  // page.  Everything else an entry holds (names of files and fields,
  // messages) is UTF-8 already and is written as it is.
  void use_code_page(const CodePage* page) { page_ = page; }
  // A row with characters the code page lacks, or bytes that were not
  // UTF-8: the row as it was read, each of those shown as U+XXXX, or an
  // invalid byte as \xXX, and then the row as it prints, with the letters or
  // the "?" printed in their place.  Each of the two ends its line.
  void log_not_in_code_page(const LabelRow& row);
  // A row that had to be cut, as its line was before the cut, from its
  // text on (a verbatim row's quote included).  Nothing is added after it,
  // so a last line without a line end runs into the next entry.  A line
  // that went on beyond what was kept of it is quoted as far as it was
  // kept, and "..." says that it went on.
  void log_truncation(const LabelRow& row);
  // A verbatim row cut to its label's width because a label stands to its
  // right: the line as it was, its quote and the row.
  void log_verbatim_cut(std::string_view row);
  // A label taller than the label's lines, with the rows kept, each as it is
  // laid out and followed by its line end.
  void log_lines_exceeded(std::span<const LaidRow> rows);
  // An empty label that copies were asked of: one entry for each copy.
  void log_empty_label(std::int16_t copies);
  // The file name could not be read to its end.  This and the entries below
  // are the run's, not a label's.
  void log_read_error(const char* name);
  // A run that could not begin: the file name could not be opened, or
  // standard output writes the label file or the data file (nullptr for
  // none).  This is the run's first entry after the parameters.
  void log_cannot_open(const char* name, const char* reason);
  void log_printing_into(const char* label_name, const char* data_name);
  // Not all that was printed reached standard output.
  void log_output_lost();
  // What stopped the run, a text of one line.
  void log_fault(std::string_view text);
  // A signal (Ctrl-C, kill, a hang-up) stopped the run; a stopped run has no
  // count entry.
  void log_stopped(int signal);
  // The label, by its number in the file, that a list stopped short at.
  void log_resume(long long label);
  void log_labels_printed(long long count);

  // The entries about labels written so far.
  const LabelEntryCounts& counts() const { return counts_; }
  // The lines a label has, as the parameter entry gave them, and the code
  // page the entries name, for the words that count them.
  std::int32_t label_lines() const { return lines_; }
  std::int32_t code_page() const { return page_ != nullptr ? code_page_number(*page_) : 0; }

 private:
  // Writes the heading of the label whose entries begin, once.
  void head_label();
  // Writes text in the printer's bytes, each byte of the code page as its
  // character in UTF-8.
  void put_printed(std::string_view text);

  TextOutput* out_;
  long long label_ = 0;  // the label whose heading is still to come, or 0
  std::uint64_t label_line_ = 0;
  const CodePage* page_ = nullptr;
  std::int32_t lines_ = 0;
  LabelEntryCounts counts_;
  // The kinds counted once a label that the label being logged has had.
  struct InLabel {
    bool not_in_code_page = false;
  } in_label_;
};

#endif
