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

 private:
  Step step(bool read);

  LabelRun* run_ = nullptr;
  TextOutput* messages_ = nullptr;
  LabelReader reader_;
};

#endif
