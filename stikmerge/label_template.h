// The label template of stikmerge: a label file's first label, whose rows
// are filled from each record of the data file.  It takes the label's rows
// from the label reader, as the label image would, so that which lines make
// the label, and which of them are verbatim, is what stiklist reads; it
// keeps each row's text as the file has it, fields and all.
#ifndef STIK_STIKMERGE_LABEL_TEMPLATE_H
#define STIK_STIKMERGE_LABEL_TEMPLATE_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "label/label_row.h"
#include "label/limits.h"
#include "stikmerge/csv_reader.h"
#include "stikmerge/template_row.h"

// A row of the template: its fields and text, whether it is verbatim, and
// the line of the template file it stands on.
struct TemplateLine {
  TemplateRow row;
  bool verbatim = false;
  std::uint64_t line_number = 0;
};

// What went wrong with a template: the error of the row at fault (kind None
// for a template with no label at all, with more rows than it can keep,
// with no field in any row, or with a second label) and its line.
struct TemplateFault {
  TemplateError error;
  std::uint64_t line = 0;
  bool too_many_rows = false;
  bool no_label = false;
  // Every label printed from it would be the same: it is no template.
  bool no_field = false;
  // A template is one label; line is where the second begins.
  bool second_label = false;
};

class LabelTemplate final : public RowSink {
 public:
  // Rows beyond the label's lines are kept: rows left empty are dropped from
  // a label and those below them move up.
  static constexpr std::size_t kMaxRows = std::size_t{2} * MAX_LINES;

  constexpr LabelTemplate() = default;
  LabelTemplate(const LabelTemplate&) = delete;
  LabelTemplate& operator=(const LabelTemplate&) = delete;

  void clear_label() override;
  bool store_line(int row, const LabelRow& line) override;

  // Once the label's lines are read: a second label, which begins at line,
  // is refused by resolve.
  void refuse_second_label(std::uint64_t line);
  // After the label's lines are read, once the header is known: whether
  // they make a template (a label that names a field) and the header names
  // every field.  The first fault found is kept.
  bool resolve(const CsvRecord& header);
  const TemplateFault& fault() const { return fault_; }

  std::span<const TemplateLine> rows() const { return {rows_, count_}; }

 private:
  void fail(const TemplateFault& fault);

  TemplateLine rows_[kMaxRows];
  std::size_t count_ = 0;
  bool read_ = false;  // a label was read
  bool faulty_ = false;
  std::uint64_t second_label_line_ = 0;  // where a second label begins, or 0
  TemplateFault fault_;
};

#endif
