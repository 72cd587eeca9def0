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
#include "label/label_image.h"
#include "label/label_reader.h"
#include "label/run_log.h"
#include "tests/support/memory_streams.h"

struct LabelRig {
  // file is served read_size bytes a read, so that how far it was read shows
  // and lines fall across reads.
  explicit LabelRig(const LabelSettings& s, std::string file = "", std::size_t read_size = 1)
      : settings(s), source(std::move(file), read_size) {
    image.set_geometry(settings);
    reader.attach(input);
  }
  // Reads the next label of the file, as the programs do.
  bool read() { return reader.read_label(); }
  int print() { return image.print_copies(out, settings.label_count); }
  std::string printed() {
    out.flush();
    return out_sink.bytes;
  }
  std::string logged() {
    log_out.flush();
    return log_sink.bytes;
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> all;
    for (std::string_view row : image.rows()) all.emplace_back(row);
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
  LabelReader reader{image};
};

// A line as the reader hands it to the image: verbatim when it begins with
// a double quote.
inline LabelLine line_of(char* text, std::size_t length, bool longer = false) {
  return LabelLine{text, length, length > 0 && text[0] == '"', longer, {}, 0, std::string_view(text, length), 1};
}

// A rig is large (its buffers are the programs'); tests keep it on the heap.
inline std::unique_ptr<LabelRig> make_rig(const LabelSettings& s, std::string file = "", std::size_t read_size = 1) {
  return std::make_unique<LabelRig>(s, std::move(file), read_size);
}

#endif
