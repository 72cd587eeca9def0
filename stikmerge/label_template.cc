#include "stikmerge/label_template.h"

namespace {

// The line as the file has it, without the blanks before its text: spaces,
// tabs and, in UTF-8, no-break spaces (the code page's rule; a file read as
// it stands has no such bytes to lead a line with); and without its newline.
std::string_view text_of(std::string_view line) {
  for (;;) {
    if (line.starts_with(' ') || line.starts_with('\t')) {
      line.remove_prefix(1);
    } else if (line.starts_with("\xC2\xA0")) {
      line.remove_prefix(2);
    } else {
      break;
    }
  }
  if (line.ends_with('\n')) line.remove_suffix(1);
  return line;
}

}  // namespace

void LabelTemplate::clear_label() {
  count_ = 0;
  read_ = true;
  faulty_ = false;
  fault_ = TemplateFault{};
}

bool LabelTemplate::store_line(int /*row*/, const LabelLine& line) {
  if (faulty_) return false;
  if (count_ == kMaxRows) {
    fail(TemplateFault{{}, line.line_number, true, false});
    return false;
  }
  TemplateLine& kept = rows_[count_];
  std::string_view text = text_of(line.as_read);
  // A line too long to be read whole cannot be filled as it was written.
  if (line.longer) {
    fail(TemplateFault{TemplateError{TemplateErrorKind::TooLong, TemplateRow::kMaxBytes, {}}, line.line_number, false,
                       false});
    return false;
  }
  kept.verbatim = line.verbatim;
  if (kept.verbatim && text.starts_with('"')) text.remove_prefix(1);
  kept.line_number = line.line_number;
  TemplateError error = kept.row.parse(text);
  if (!error.ok()) {
    fail(TemplateFault{error, line.line_number, false, false});
    return false;
  }
  ++count_;
  return true;
}

bool LabelTemplate::resolve(const CsvRecord& header) {
  if (!read_) fail(TemplateFault{{}, 0, false, true});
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
