// A CSV file through a label template as a source of labels: the template,
// the first label of the template file, read by the label reader; then a
// label a record, the template's rows filled from it and handed to the
// run's rows.
#ifndef STIKMERGE_CSV_LABELS_H
#define STIKMERGE_CSV_LABELS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/text_output.h"
#include "label/label_reader.h"
#include "label/label_run.h"
#include "label/label_source.h"
#include "label/limits.h"
#include "label/plain_rows.h"
#include "stikmerge/csv_reader.h"
#include "stikmerge/data_file.h"
#include "stikmerge/label_template.h"

namespace stikmerge {

class CsvLabels final : public LabelSource {
 public:
  constexpr CsvLabels() = default;
  CsvLabels(const CsvLabels&) = delete;
  CsvLabels& operator=(const CsvLabels&) = delete;

  // Takes the data file of run, given on the command line as data_name, in
  // input_page (nullptr for UTF-8, or UTF-16 by its byte order mark), and
  // tells the log when it looks like UTF-8 and is printed as it stands.
  void begin_data(LabelRun& run, const char* data_name, const CodePage* input_page);
  // Reads the template from run's label file, named template_name, and the
  // header of its data file, whose names the template's
  // fields must be, and copies_field too, the field that gives each
  // record's copies, unless it is nullptr.  Returns false when either file
  // is at fault or cannot be read, or the header lacks a name, with the
  // fault said on messages and in the log, and the run marked as failed.
  bool open(LabelRun& run, TextOutput& messages, const char* template_name, const char* copies_field = nullptr);

  // A record whose copies field is not a number of copies is a fault of
  // the data; one that asks for none has no rows, and the log says so.
  Step read_label(long long number) override;
  // A record passed over that has more fields than the header is no fault
  // of the labels printed; a file that cannot be read on is.
  Step skip_label(long long number) override;
  // The copies the record's copies field gives, or asked where it is empty
  // or there is none.
  std::int16_t label_copies(std::int16_t asked) const override { return own_copies_ ? copies_ : asked; }
  // A record whose rows, filled, are plain is laid out where they stand.
  std::span<const LaidRow> laid_rows() const override { return laid_; }

 private:
  // Says what stopped the run.
  Step fault();
  // Takes the copies that record's copies field gives; false, with the
  // fault said, when it gives none that can be printed.
  bool take_copies(const CsvRecord& record);
  // Fills the template's rows from record, the label numbered label,
  // dropping the rows left empty, and logs the fields the record had to
  // cut; then lays them out where they are plain, or hands them to the
  // run's rows.
  void fill(const CsvRecord& record, long long label);

  // The longest filled row kept is a label file line's; in UTF-8 each
  // character may take up to four bytes.
  static constexpr std::size_t kFilledBytes = kMaxUtf8Length * kMaxLineCharacters;

  LabelRun* run_ = nullptr;
  TextOutput* messages_ = nullptr;
  const char* data_name_ = "";
  // The header's field of the copies, by its index and its name as given,
  // and what the record read last gave.
  std::size_t copies_index_ = kNoCopiesField;
  std::string_view copies_name_;
  bool own_copies_ = false;
  std::int16_t copies_ = 0;
  static constexpr std::size_t kNoCopiesField = SIZE_MAX;
  LabelReader template_reader_;
  LabelTemplate template_;
  const CodePage* input_page_ = nullptr;
  std::optional<DataFile> data_file_;
  std::optional<CsvReader> data_;
  // The rows of a record, each filled in a buffer of its own so that they
  // can be laid out where they stand: as many as a label has lines, and
  // one more, which the image refuses.
  static constexpr std::size_t kFilledRows = MAX_LINES + 1;
  char filled_[kFilledRows][kFilledBytes] = {};
  FilledRow filled_rows_[kFilledRows] = {};
  PlainRows plain_rows_;
  LaidRow laid_rows_[kFilledRows] = {};
  std::span<const LaidRow> laid_;
};

}  // namespace stikmerge

#endif
