// The frame of a label printer's run, shared by stikrep and stiklist: the
// label file it reads and the run log it keeps, opened through Files, and
// the log, image and reader between them, each made with what it reports to.
// The caller makes the run (in static storage: its buffers are large) and
// hands it to the work.
#ifndef STIK_LABEL_LABEL_RUN_H
#define STIK_LABEL_LABEL_RUN_H

#include <optional>

#include "common/code_page.h"
#include "common/code_page_lines.h"
#include "common/file_io.h"
#include "common/input_decoding.h"
#include "common/label_settings.h"
#include "common/text_input.h"
#include "common/text_output.h"
#include "label/label_image.h"
#include "label/label_reader.h"
#include "label/limits.h"
#include "label/run_log.h"

// The code page stage keeps of a line what the label reader reads of one.
static_assert(CodePageLines::kMaxCharacters == LINE_BUFFER_SIZE - 1, "a converted line is as long as a line read");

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
    // The printer's code page that the label file, read as UTF-8, is
    // converted to (and the log back from), or nullptr for the file's bytes
    // as they stand.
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

  // Opens the label file and the data file, takes the run log and writes the
  // parameter entry,
  // and for a list printer whose file plainly is UTF-8 and is read as it
  // stands, an entry that says so.  When the label file cannot be opened,
  // when a run that reads every label would print into it, or when the log
  // cannot be taken, writes the message that says so to messages and
  // returns false.
  bool begin(TextOutput& messages, const LabelSettings& settings, const Plan& plan);
  // Closes the label file once everything needed has been read from it.
  void close_label_file() { files_->close_inputs(); }
  // Whether the label file could not be read to where the reading came:
  // what was read last may be only part of what the file holds.  The
  // message and the log entry that say so are written the first time.
  bool read_failed(TextOutput& messages);
  // Ends the run: labels is written out first, so that the log can say
  // whether it was lost; then come the label to resume from (0 for none)
  // and the count entry with printed, and the log is closed.  Returns the
  // exit status: 1 after a read error, 255 when the log was not all
  // written, else 0.
  int end(TextOutput& labels, long long printed, long long resume = 0);

  LabelReader& reader() { return reader_; }
  LabelImage& image() { return image_; }
  RunLog& log() { return log_; }
  // The data file, once begin has opened it.
  ByteSource* data() { return data_; }
  // The lines of the label file as the reader reads them, for a reader of
  // another sink.
  LineSource& lines() {
    if (lines_ != nullptr) return *lines_;
    return label_input_;
  }

 private:
  // Whether the text the label file begins with plainly is UTF-8: it begins
  // with a byte order mark, or a line of it with a letter from beyond ASCII.
  bool looks_like_utf8();

  Files* files_;
  ByteSource* data_ = nullptr;
  LineSource* lines_ = nullptr;
  const char* label_name_ = "";
  bool read_error_ = false;
  InputDecoding label_decoding_;
  TextInput label_input_;
  CodePageLines code_page_lines_;
  std::optional<CodePageToUtf8Sink> log_in_utf8_;
  TextOutput log_output_;
  RunLog log_{log_output_};
  LabelImage image_{log_};
  LabelReader reader_{image_};
};

#endif
