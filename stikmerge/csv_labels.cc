/*
 * Turns CSV records into labels. begin_data takes the data file and must come before open, which
 * reads the template and the header and matches their names; read_label and skip_label then take a
 * record each. A record's rows are filled into buffers of the object and are either laid out where
 * they stand or handed to the run's rows.
 */
#include "stikmerge/csv_labels.h"

#include <span>

#include "stikmerge/header_fields.h"
#include "stikmerge/merge_messages.h"
#include "stikmerge/record_copies.h"
#include "stikmerge/template_fields.h"

namespace stikmerge {

void CsvLabels::begin_data(LabelRun& run, const char* data_name, const CodePage* input_page) {
  input_page_ = input_page;
  DataFile& data_file = data_file_.emplace(*run.data(), data_name, input_page);
  data_name_ = data_file.name();
  data_file.log_looks_like_utf8(run.log(), run.page() == nullptr);
}

bool CsvLabels::open(LabelRun& run, TextOutput& messages, const char* template_name, const char* copies_field) {
  run_ = &run;
  messages_ = &messages;
  plain_rows_.attach(run.geometry(), run.page());
  laid_ = {};
  const char* data_name = data_name_;
  // Reset on each open, so that without a copies field take_copies passes each record and
  // label_copies answers with the copies asked for.
  copies_index_ = kNoCopiesField;
  own_copies_ = false;
  // The template is the template file's first label, read by the rules of
  // a label file; the header of the data file names its fields.
  template_reader_.attach(run.input(), LabelReader::Text{run.page(), true}, template_);
  template_reader_.read_label();
  if (template_reader_.next_label_waiting()) template_.refuse_second_label(run.input().line_number());
  if (run.read_failed(messages)) return false;
  // Converted to the printer's page, a file in any other than UTF-8 would
  // print wrong from its first letter beyond ASCII: it is refused first.
  std::string_view refusal = data_file_->refusal(run.page() != nullptr && input_page_ == nullptr);
  CsvReader& data = data_.emplace(data_file_->text());
  // The header is read even when the file is refused, but the chain below reports only the first
  // fault: the refusal, then a bad header, a missing one, and last the names.
  CsvStatus header = data.read_header();
  if (!refusal.empty()) {
    Message message;
    message << refusal;
    report(messages, run.log(), message);
  } else if (header == CsvStatus::Error) {
    report(messages, run.log(), data_fault(data_name, data.error()));
  } else if (header == CsvStatus::End) {
    Message message;
    message << " " << data_name << " holds no header";
    report(messages, run.log(), message);
  } else if (!template_.resolve(data.header())) {
    report(messages, run.log(), template_fault(template_name, data_name, template_.fault(), data.header()));
  } else if (copies_field == nullptr) {
    keep_template_fields(data, template_.rows());
    return true;
  } else {
    copies_name_ = trim_blanks(copies_field);
    copies_index_ = find_header_field(data.header(), copies_name_);
    // An index at or past field_count means that the header has no such name.
    if (copies_index_ < data.header().field_count()) {
      // The copies field is kept besides the template's own, since take_copies reads it even when
      // no row prints it.
      keep_template_fields(data, template_.rows(), copies_index_);
      return true;
    }
    report(messages, run.log(), copies_field_unknown(copies_name_, data_name));
  }
  run.fail();
  return false;
}

// Call this only after the reader has returned Error, as the message is built from its last error.
LabelSource::Step CsvLabels::fault() {
  report(*messages_, run_->log(), data_fault(data_name_, data_->error()));
  run_->fail();
  return Step::Fault;
}

LabelSource::Step CsvLabels::read_label(long long number) {
  // Dropped first, so that laid_rows cannot show the previous record when this one ends the data,
  // fails or prints nothing.
  laid_ = {};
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
  // An empty field is valid but gives no number, which leaves label_copies to answer with the
  // copies asked for; a field of 3 overrides them.
  own_copies_ = copies.given;
  copies_ = copies.copies;
  return true;
}

LabelSource::Step CsvLabels::skip_label(long long /*number*/) {
  laid_ = {};
  CsvStatus status = data_->next_record();
  if (status == CsvStatus::End) return Step::End;
  // A record with too many fields has been read to its end, so the next call starts on the
  // following record. After an unterminated quote or a failed read the reader is finished.
  if (status == CsvStatus::Error && data_->error().kind != CsvErrorKind::TooManyFields) return fault();
  return Step::Label;
}

void CsvLabels::fill(const CsvRecord& record, long long label) {
  if (record.cut()) log_cut_fields(run_->log(), template_.rows(), record);
  // Without a code page a byte is a character, and a row keeps as many as
  // a label file's line.
  std::size_t room = run_->page() != nullptr ? kFilledBytes : kMaxLineCharacters;
  // One row beyond the label's lines is kept so that an overfull label is noticed: a label of 2
  // lines takes up to 3 filled rows, and the template's remaining rows are not filled.
  const std::size_t most = run_->geometry().lines + 1;
  std::size_t count = 0;
  std::uint32_t verbatim = 0;
  for (const TemplateLine& line : template_.rows()) {
    if (count == most) break;
    FilledRow text = line.row.fill(record, label, std::span<char>(filled_[count], room));
    // count stays put, so the next row reuses this buffer and closes the gap: with the second of
    // three rows dropped, the third is stored at index 1.
    if (text.dropped) continue;
    filled_rows_[count] = text;
    laid_rows_[count] = LaidRow{text.text, true, false};
    // Bits follow the rows kept, not the template's lines: rows 0 and 2 verbatim give binary 101.
    verbatim |= static_cast<std::uint32_t>(line.verbatim ? 1U : 0U) << count;
    ++count;
  }
  // The rows laid out stand in filled_, so they last only until the next record is filled. An
  // empty result sends the same rows to the run's rows instead.
  laid_ = plain_rows_.lay(laid_rows_, count, verbatim, 0);
  if (!laid_.empty()) return;
  RowSink& rows = run_->rows();
  rows.clear_label();
  for (std::size_t row = 0; row < count; ++row) {
    RowKind kind = (verbatim >> row & 1U) != 0 ? RowKind::Verbatim : RowKind::Centred;
    LabelRow filled{kind, filled_rows_[row].text, filled_rows_[row].cut, true, 0, record.line()};
    if (!rows.store_line(static_cast<int>(row), filled)) return;
  }
}

}  // namespace stikmerge
