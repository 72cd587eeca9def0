#include "stikmerge/csv_labels.h"

#include <span>

#include "stikmerge/merge_messages.h"

namespace stikmerge {

bool CsvLabels::open(LabelRun& run, TextOutput& messages, const char* template_name, const char* data_name) {
  run_ = &run;
  messages_ = &messages;
  data_name_ = data_name;
  // The template is the template file's first label, read by the rules of
  // a label file; the header of the data file names its fields.
  template_reader_.attach(run.input(), LabelReader::Text{run.page(), true}, template_);
  template_reader_.read_label();
  if (template_reader_.next_label_waiting()) template_.refuse_second_label(run.input().line_number());
  if (run.read_failed(messages)) return false;
  CsvReader& data = data_.emplace(*run.data());
  CsvStatus header = data.read_header();
  if (header == CsvStatus::Error) {
    report(messages, run.log(), data_fault(data_name, data.error()));
  } else if (header == CsvStatus::End) {
    Message message;
    message << " " << data_name << " holds no header";
    report(messages, run.log(), message);
  } else if (!template_.resolve(data.header())) {
    report(messages, run.log(), template_fault(template_name, data_name, template_.fault(), data.header()));
  } else {
    return true;
  }
  run.fail();
  return false;
}

LabelSource::Step CsvLabels::fault() {
  report(*messages_, run_->log(), data_fault(data_name_, data_->error()));
  run_->fail();
  return Step::Fault;
}

LabelSource::Step CsvLabels::read_label(long long number) {
  CsvStatus status = data_->next_record();
  if (status == CsvStatus::End) return Step::End;
  if (status == CsvStatus::Error) return fault();
  run_->log().begin_label(number, data_->record().line());
  fill(data_->record());
  return Step::Label;
}

LabelSource::Step CsvLabels::skip_label(long long /*number*/) {
  CsvStatus status = data_->next_record();
  if (status == CsvStatus::End) return Step::End;
  if (status == CsvStatus::Error && data_->error().kind != CsvErrorKind::TooManyFields) return fault();
  return Step::Label;
}

void CsvLabels::log_cut_fields(const CsvRecord& record) {
  bool noted[kCsvMaxFields] = {};
  for (const TemplateLine& line : template_.rows()) {
    for (std::size_t k = 0; k < line.row.field_count(); ++k) {
      std::size_t field = line.row.field_index(k);
      if (field >= kCsvMaxFields || noted[field] || !record.field_cut(field)) continue;
      noted[field] = true;
      Message note;
      note << " Field {" << line.row.field_name(k) << "} cut to " << std::uint64_t{kCsvMaxFieldBytes} << " bytes";
      run_->log().log_field_cut(note.text());
    }
  }
}

void CsvLabels::fill(const CsvRecord& record) {
  RowSink& rows = run_->rows();
  rows.clear_label();
  if (record.cut()) log_cut_fields(record);
  // Without a code page a byte is a character, and a row keeps as many as
  // a label file's line.
  std::size_t room = run_->page() != nullptr ? kFilledBytes : kMaxLineCharacters;
  int row = 0;
  for (const TemplateLine& line : template_.rows()) {
    FilledRow text = line.row.fill(record, std::span<char>(filled_, room));
    if (text.dropped) continue;
    LabelRow filled{line.verbatim ? RowKind::Verbatim : RowKind::Centred, text.text, text.cut, true, 0, record.line()};
    if (!rows.store_line(row, filled)) return;
    ++row;
  }
}

}  // namespace stikmerge
