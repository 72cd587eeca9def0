// The frame of a label printer's run, shared by stikrep and stiklist: the
// label file it reads, the run log it keeps, and the image and reader
// between them.  One run a process, in static storage.
#ifndef STIK_LABEL_LABEL_RUN_H
#define STIK_LABEL_LABEL_RUN_H

#include "common/file_io.h"
#include "common/label_settings.h"
#include "common/text_input.h"
#include "common/text_output.h"
#include "label/label_image.h"
#include "label/label_reader.h"
#include "label/run_log.h"

class LabelRun {
 public:
  constexpr LabelRun() = default;
  LabelRun(const LabelRun&) = delete;
  LabelRun& operator=(const LabelRun&) = delete;

  // Opens the label file, takes the run log named log_name (see
  // FileSink::open_held) and writes the parameter entry.  When the label
  // file cannot be opened, or the log cannot be taken, writes the message
  // that says so to out and returns false.
  bool begin(TextOutput& out, const LabelSettings& settings, const char* label_name, const char* log_name);
  // Closes the label file once everything needed has been read from it.
  void close_label_file() { label_source_.close(); }
  // Writes the count entry with printed and closes the log.  Returns the
  // exit status: 0, or 255 when the log was not all written.
  int end(long long printed);

 private:
  // The files come first: the log, the image and the reader below are built
  // on them.
  FileSource label_source_;
  TextInput label_input_{label_source_};
  FileSink log_sink_;
  TextOutput log_output_{log_sink_};

 public:
  // What the printers' work functions drive.
  RunLog log{log_output_};
  LabelImage image{log};
  LabelReader reader{label_input_};
};

#endif
