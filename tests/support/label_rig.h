// The label code with its files in memory: a label file to read, an image,
// and the run log and standard output kept as bytes.
#ifndef STIK_TESTS_SUPPORT_LABEL_RIG_H
#define STIK_TESTS_SUPPORT_LABEL_RIG_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/label_settings.h"
#include "common/text_input.h"
#include "common/text_output.h"
#include "label/label_geometry.h"
#include "label/label_image.h"
#include "label/label_printer.h"
#include "label/label_reader.h"
#include "label/run_log.h"
#include "tests/support/memory_streams.h"

struct LabelRig {
  // file is served read_size bytes a read, so that how far it was read shows
  // and lines fall across reads.
  explicit LabelRig(const LabelSettings& s, std::string file = "", std::size_t read_size = 1)
      : settings(s), source(std::move(file), read_size) {
    image.set_geometry(held_geometry(settings));
    reader.attach(input, LabelReader::Text{nullptr, false}, image);
    printer.start(out, &log, StockLayout{held_geometry(settings)});
  }
  // Reads the next label of the file, as the programs do.
  bool read() { return reader.read_label(); }
  // Prints count copies of the label the image holds, as the programs do.
  int print_copies(std::int16_t count) { return printer.print(image.rows(), image.label_empty(), count, 2); }
  int print() { return print_copies(settings.label_count); }
  std::string printed() {
    out.flush();
    return out_sink.bytes;
  }
  std::string logged() {
    log_out.flush();
    return log_sink.bytes;
  }
  // The rows as laid out, each with its line end where it has one.
  std::vector<std::string> rows() const {
    std::vector<std::string> all;
    for (const LaidRow& row : image.rows()) all.emplace_back(std::string(row.text) + (row.ends_line ? "\n" : ""));
    return all;
  }

  LabelSettings settings;
  MemorySource source;
  TextInput input{source};
  MemorySink out_sink;
  MemorySink log_sink;
  TextOutput out{out_sink};
  TextOutput log_out{log_sink};
  RunLog log{log_out};
  LabelImage image{log};
  LabelReader reader;
  LabelPrinter printer;
};

// A line as the reader hands it to the image, written as the line stands
// without its blanks: verbatim when it begins with a double quote, ending
// the line when it ends in a newline.
inline LabelRow line_of(const char* text, std::size_t length, bool cut = false) {
  std::string_view line(text, length);
  bool ends_line = line.ends_with('\n');
  if (ends_line) line.remove_suffix(1);
  bool verbatim = line.starts_with('"');
  if (verbatim) line.remove_prefix(1);
  return LabelRow{verbatim ? RowKind::Verbatim : RowKind::Centred, line, cut, ends_line, verbatim ? 1U : 0U, 1};
}

// A rig is large (its buffers are the programs'); tests keep it on the heap.
inline std::unique_ptr<LabelRig> make_rig(const LabelSettings& s, std::string file = "", std::size_t read_size = 1) {
  return std::make_unique<LabelRig>(s, std::move(file), read_size);
}

#endif
