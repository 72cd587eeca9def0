// A label file as a source of labels: its lines read by the label reader,
// each label's rows handed to the run's rows, or a plain label of a list
// laid out where it stands in the file's buffer.
#ifndef STIK_LABEL_LABEL_FILE_H
#define STIK_LABEL_LABEL_FILE_H

#include <cstdint>
#include <span>

#include "common/text_output.h"
#include "label/label_reader.h"
#include "label/label_run.h"
#include "label/label_source.h"
#include "label/plain_rows.h"

class LabelFile final : public LabelSource {
 public:
  constexpr LabelFile() = default;
  LabelFile(const LabelFile&) = delete;
  LabelFile& operator=(const LabelFile&) = delete;

  // Who lays out the labels read: the image alone, for a lone label, or
  // the file itself where it can (laid_rows), for a list.
  enum class Laying : std::uint8_t { Image, Plain };
  // Reads the label file of run, once it has begun; a read error is said on
  // messages.
  void attach(LabelRun& run, TextOutput& messages, Laying laying);

  // A label whose lines lie whole in the file's buffer, and whose rows are
  // plain, is laid out where it stands there.
  Step read_label(long long number) override;
  Step skip_label(long long number) override;
  std::span<const LaidRow> laid_rows() const override { return laid_; }

 private:
  Step step(bool read);

  LabelRun* run_ = nullptr;
  TextOutput* messages_ = nullptr;
  LabelReader reader_;
  LabelReader::PlainLabel plain_;
  PlainRows plain_rows_;
  Laying laying_ = Laying::Image;
  std::span<const LaidRow> laid_;
};

#endif
