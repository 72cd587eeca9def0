#include "stikmerge/label_template.h"

#include "label/limits.h"

namespace {

// The characters of UTF-8 text: its bytes but those that go on a character.
std::size_t characters_of(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
  return count;
}

}  // namespace

void LabelTemplate::clear_label() {
  count_ = 0;
  second_label_line_ = 0;
  read_ = true;
  faulty_ = false;
  fault_ = TemplateFault{};
}

bool LabelTemplate::store_line(int /*row*/, const LabelRow& line) {
  if (faulty_) return false;
  if (count_ == kMaxRows) {
    fail(TemplateFault{{}, line.line_number, true, false});
    return false;
  }
  // A line too long to be read whole cannot be filled as it was written: a
  // template line keeps the characters a label file's line keeps.
  if (line.cut || line.lead + characters_of(line.text) > kMaxLineCharacters) {
    fail(TemplateFault{TemplateError{TemplateErrorKind::TooLong, TemplateRow::kMaxBytes, {}}, line.line_number, false,
                       false});
    return false;
  }
  TemplateLine& kept = rows_[count_];
  kept.verbatim = line.kind == RowKind::Verbatim;
  kept.line_number = line.line_number;
  TemplateError error = kept.row.parse(line.text);
  if (!error.ok()) {
    fail(TemplateFault{error, line.line_number, false, false});
    return false;
  }
  ++count_;
  return true;
}
void LabelTemplate::refuse_second_label(std::uint64_t line) { second_label_line_ = line; }

bool LabelTemplate::resolve(const CsvRecord& header) {
  if (!read_) fail(TemplateFault{{}, 0, false, true});
  std::size_t fields = 0;
  for (std::size_t i = 0; i < count_; ++i) fields += rows_[i].row.field_count();
  // A file of plain lines, such as a data file named first, says what is
  // wrong with it best by naming no field.
  if (read_ && fields == 0) {
    TemplateFault fieldless;
    fieldless.no_field = true;
    fail(fieldless);
  }
  if (second_label_line_ > 0) {
    TemplateFault two_labels;
    two_labels.line = second_label_line_;
    two_labels.second_label = true;
    fail(two_labels);
  }
  if (faulty_) return false;
  for (std::size_t i = 0; i < count_; ++i) {
    TemplateError error = rows_[i].row.resolve(header);
    if (!error.ok()) {
      fail(TemplateFault{error, rows_[i].line_number, false, false});
      return false;
    }
  }
  return true;
}

void LabelTemplate::fail(const TemplateFault& fault) {
  if (faulty_) return;
  faulty_ = true;
  fault_ = fault;
}
