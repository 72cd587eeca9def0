#include "stikmerge/csv_labels.h"

#include <span>

#include "stikmerge/header_fields.h"
#include "stikmerge/merge_messages.h"
#include "stikmerge/record_copies.h"

namespace stikmerge {

bool CsvLabels::open(LabelRun& run, TextOutput& messages, const char* template_name, const char* data_name,
                     const char* copies_field) {
  run_ = &run;
  messages_ = &messages;
  data_name_ = data_name;
  copies_index_ = kNoCopiesField;
  own_copies_ = false;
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
  } else if (copies_field == nullptr) {
    return true;
  } else {
    copies_name_ = trim_blanks(copies_field);
    copies_index_ = find_header_field(data.header(), copies_name_);
    if (copies_index_ < data.header().field_count()) return true;
    report(messages, run.log(), copies_field_unknown(copies_name_, data_name));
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
  const CsvRecord& record = data_->record();
  run_->log().begin_label(number, record.line());
  if (!take_copies(record)) return Step::Fault;
  if (own_copies_ && copies_ == 0) {
    // No label is laid out for a record that asks for none.
    Message note;
    note << " {" << copies_name_ << "} is 0: no label printed";
    run_->log().log_label_note(note.text());
    run_->rows().clear_label();
    return Step::Label;
  }
  fill(record, number);
  return Step::Label;
}

bool CsvLabels::take_copies(const CsvRecord& record) {
  own_copies_ = false;
  if (copies_index_ == kNoCopiesField) return true;
  RecordCopies copies = record_copies(record.field(copies_index_));
  if (!copies.valid) {
    report(*messages_, run_->log(), copies_fault(data_name_, record.line(), copies_name_));
    run_->fail();
    return false;
  }
  own_copies_ = copies.given;
  copies_ = copies.copies;
  return true;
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

void CsvLabels::fill(const CsvRecord& record, long long label) {
  RowSink& rows = run_->rows();
  rows.clear_label();
  if (record.cut()) log_cut_fields(record);
  // Without a code page a byte is a character, and a row keeps as many as
  // a label file's line.
  std::size_t room = run_->page() != nullptr ? kFilledBytes : kMaxLineCharacters;
  int row = 0;
  for (const TemplateLine& line : template_.rows()) {
    FilledRow text = line.row.fill(record, label, std::span<char>(filled_, room));
    if (text.dropped) continue;
    LabelRow filled{line.verbatim ? RowKind::Verbatim : RowKind::Centred, text.text, text.cut, true, 0, record.line()};
    if (!rows.store_line(row, filled)) return;
    ++row;
  }
}

}  // namespace stikmerge
