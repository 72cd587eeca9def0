#include "label/run_log.h"

namespace {

// Writes value in hexadecimal capitals, at least digits of them.
void put_hex(TextOutput& out, std::uint32_t value, std::size_t digits) {
  char text[8];
  std::size_t start = sizeof text;
  do {
    text[--start] = "0123456789ABCDEF"[value & 0xFU];
    value >>= 4U;
  } while ((value != 0 || sizeof text - start < digits) && start > 0);
  out.put(std::string_view(text + start, sizeof text - start));
}

}  // namespace

void RunLog::log_parameters(const LabelSettings& settings) {
  out_->put(" Label Parameters:  Lines = ");
  out_->put_number(settings.lines);
  out_->put(", Columns = ");
  out_->put_number(settings.columns);
  out_->put(", Blanks = ");
  out_->put_number(settings.blanks);
  out_->put("\n");
}

void RunLog::log_first_label(long long label) {
  out_->put(" First label ");
  out_->put_number(label);
  out_->put("\n");
}

void RunLog::log_looks_like_utf8() {
  out_->put(" The label file looks like UTF-8: give -E# with the printer's code page\n");
}

void RunLog::log_data_looks_like_utf8() {
  out_->put(" The data file looks like UTF-8: give -E# with the printer's code page\n");
}

void RunLog::head_label() {
  if (label_ == 0) return;
  out_->put(" Label ");
  out_->put_number(label_);
  if (label_line_ > 0) {
    out_->put(", line ");
    out_->put_number(static_cast<long long>(label_line_));
  }
  out_->put(":\n");
  label_ = 0;
}

void RunLog::log_label_note(std::string_view text) {
  head_label();
  out_->put(text);
  out_->put("\n");
}

void RunLog::log_fault(std::string_view text) {
  label_ = 0;
  out_->put(text);
  out_->put("\n");
}

void RunLog::log_truncation(std::string_view text, bool longer) {
  head_label();
  out_->put(" Truncation of:\n    ");
  if (!longer) {
    out_->put(text);
    return;
  }
  bool newline = !text.empty() && text.back() == '\n';
  if (newline) text.remove_suffix(1);
  out_->put(text);
  out_->put(newline ? "...\n" : "...");
}

void RunLog::log_verbatim_cut(std::string_view row) {
  head_label();
  out_->put(" Truncation of:\n    \"");
  out_->put(row);
  out_->put("\n");
}

void RunLog::log_not_in_code_page(std::string_view text, std::span<const ConversionMark> marks, std::size_t lead) {
  head_label();
  out_->put(" Not in code page ");
  out_->put_number(code_page_);
  out_->put(":\n    ");
  std::size_t at = 0;
  for (const ConversionMark& mark : marks) {
    if (mark.position < lead || mark.position - lead >= text.size()) continue;
    std::size_t place = mark.position - lead;
    out_->put(std::string_view(text.data() + at, place - at));
    out_->put(mark.invalid ? "\\x" : "U+");
    put_hex(*out_, mark.code_point, mark.invalid ? 2 : 4);
    at = place + 1;
  }
  out_->put(std::string_view(text.data() + at, text.size() - at));
}

void RunLog::log_lines_exceeded(std::span<const std::string_view> rows) {
  head_label();
  out_->put(" Number of Lines Exceeded\n");
  for (std::string_view row : rows) {
    out_->put("   ");
    out_->put(row);
  }
}

void RunLog::log_empty_label(std::int16_t copies) {
  if (copies <= 0) return;
  head_label();
  out_->put_repeated(" Attempt to print empty label\n", static_cast<std::uint64_t>(copies));
}

void RunLog::log_read_error(const char* name) {
  label_ = 0;
  out_->put(" Cannot read ");
  out_->put(name);
  out_->put("\n");
}

void RunLog::log_output_lost() {
  label_ = 0;
  out_->put(" Output lost\n");
}

void RunLog::log_resume(long long label) {
  out_->put(" Resume from label ");
  out_->put_number(label);
  out_->put("\n");
}

void RunLog::log_labels_printed(long long count) {
  label_ = 0;
  out_->put(" ");
  out_->put_number(count);
  out_->put(" Labels Printed\n");
}
