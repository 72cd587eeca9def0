// The frame of a label printer's run: the label file it reads and the run
// log it keeps, opened through Files; the log, the image and the code
// page's stage between them; the first and last entries of the log and the
// exit status.  The caller makes the run (in static storage: its buffers
// are large), hands it to the work, and makes the source of the labels and
// the printer over it.
#ifndef STIK_LABEL_LABEL_RUN_H
#define STIK_LABEL_LABEL_RUN_H

#include "common/code_page.h"
#include "common/file_io.h"
#include "common/input_decoding.h"
#include "common/label_settings.h"
#include "common/text_input.h"
#include "common/text_output.h"
#include "label/code_page_rows.h"
#include "label/label_geometry.h"
#include "label/label_image.h"
#include "label/run_log.h"

class LabelRun {
 public:
  // What a run reads of its label file: stikrep's first label alone, its
  // long lines in pieces as it always has; or a list printer's every label,
  // each line whole however long, from a file it must not find itself
  // printing into.
  enum class Reading { FirstLabel, EveryLabel };

  // What a run opens and how it reads it.
  struct Plan {
    const char* label_name;
    const char* log_name;
    Reading reading;
    // The printer's code page that the labels, read as UTF-8, are converted
    // to (and the log back from), or nullptr for the file's bytes as they
    // stand.
    const CodePage* code_page;
    // A data file read beside the label file, or nullptr for none; "-" is
    // standard input.
    const char* data_name = nullptr;
    // The code page a list printer's label file was saved in (-I), read to
    // UTF-8 before anything else, or nullptr for UTF-8 (or UTF-16, by its
    // byte order mark).
    const CodePage* input_page = nullptr;
  };

  constexpr explicit LabelRun(Files& files) : files_(&files) {}
  LabelRun(const LabelRun&) = delete;
  LabelRun& operator=(const LabelRun&) = delete;

  // Opens the label file and the data file, takes the run log and writes
  // the parameter entry, and for a list printer whose file plainly is UTF-8
  // and is read as it stands, an entry that says so.  When a file cannot be
  // opened, when a run that reads every label would print into one, or when
  // the log cannot be taken, writes the message that says so to messages
  // and returns false; a list printer logs the first two (see log_refusal).
  bool begin(TextOutput& messages, const LabelSettings& settings, const Plan& plan);
  // Closes the label file once everything needed has been read from it.
  void close_label_file() { files_->close_inputs(); }
  // Whether the label file could not be read to where the reading came:
  // what was read last may be only part of what the file holds.  The
  // message and the log entry that say so are written the first time.
  bool read_failed(TextOutput& messages);
  // Marks the run as one that did not do its work: a fault it has reported.
  void fail() { failed_ = true; }
  // Ends the run: labels is written out and closed first, so that the log
  // can say whether it was lost; then come the signal that stopped the run,
  // if one did, the label to resume from (0 for none) and, unless a signal
  // stopped the run, the count entry with printed, and the log is closed.
  // Returns the exit status: 255 when the labels or the log were not all
  // written, else 1 after a read error or a fault, else 0.
  int end(TextOutput& labels, long long printed, long long resume = 0);

  // The label file's text, for the source that reads it.
  TextInput& input() { return label_input_; }
  // Where a source hands its rows: the code page's stage before the image,
  // or the image itself.
  RowSink& rows() { return *rows_; }
  const CodePage* page() const { return page_; }
  const LabelGeometry& geometry() const { return geometry_; }
  LabelImage& image() { return image_; }
  RunLog& log() { return log_; }
  // The data file, once begin has opened it.
  ByteSource* data() { return data_; }

 private:
  // What opening the label file and the data file came to: whether both
  // were opened, the label file, and the name of a file that could not be
  // opened with why, or nullptr.  begin goes by all, which says by itself
  // that the label file is open, rather than by a name that a plan might
  // leave out.
  struct Opened {
    bool all;
    ByteSource* label_file;
    const char* unopened;
    const char* reason;
  };
  Opened open_inputs(const Plan& plan);
  // Writes the log of a list printer's run that could not begin (see
  // run_refusal.cc); returns false.
  bool log_refusal(ByteSink& log_file, const LabelSettings& settings, const Plan& plan, const char* unopened,
                   const char* reason);

  Files* files_;
  ByteSource* data_ = nullptr;
  const CodePage* page_ = nullptr;
  RowSink* rows_ = &image_;
  LabelGeometry geometry_{0, 0, 0};
  const char* label_name_ = "";
  bool read_error_ = false;
  bool failed_ = false;
  InputDecoding label_decoding_;
  TextInput label_input_;
  CodePageRows code_page_rows_;
  TextOutput log_output_;
  RunLog log_{log_output_};
  LabelImage image_{log_};
};

#endif
