// A label file as a source of labels: its lines read by the label reader,
// each label's rows handed to the run's rows.
#ifndef STIK_LABEL_LABEL_FILE_H
#define STIK_LABEL_LABEL_FILE_H

#include "common/text_output.h"
#include "label/label_reader.h"
#include "label/label_run.h"
#include "label/label_source.h"

class LabelFile final : public LabelSource {
 public:
  constexpr LabelFile() = default;
  LabelFile(const LabelFile&) = delete;
  LabelFile& operator=(const LabelFile&) = delete;

  // Reads the label file of run, once it has begun; a read error is said on
  // messages.
  void attach(LabelRun& run, TextOutput& messages);

  Step read_label(long long number) override;
  Step skip_label(long long number) override;
  // A label whose lines lie whole in the file's buffer and whose rows all
  // fit the label as they stand, each character in the printer's page:
  // laid out where they stand in the buffer, or where they are converted
  // to the page.
  std::span<const LaidRow> read_laid_label(long long number) override;

 private:
  Step step(bool read);

  LabelRun* run_ = nullptr;
  TextOutput* messages_ = nullptr;
  LabelReader reader_;
  LabelReader::PlainLabel plain_;
  // The rows of a label converted to the printer's page the quick way; a
  // row of anything else goes through the code page's stage.
  PlainLetters letters_;
  char converted_[MAX_LINES][kMaxLineCharacters] = {};
};

#endif
