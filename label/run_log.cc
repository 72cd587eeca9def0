/*
 * Turns the events of a label run into lines of text on one output, and counts the entries about
 * labels as it writes them. A label's entries go through head_label, which writes the pending
 * heading before the first of them and nothing before the rest. Entries of the run that can follow
 * a label drop a heading still pending. Quoted rows pass through put_printed, which turns the
 * printer's bytes into UTF-8; names and messages go out as given.
 */
#include "label/run_log.h"

#include <utility>

#include "common/utf8.h"

namespace {

// Writes value in hexadecimal capitals, at least digits of them.
void put_hex(TextOutput& out, std::uint32_t value, std::size_t digits) {
  char text[8];
  std::size_t start = sizeof text;
  // Digits are stored from the right end of text. With 0x141 and four digits the loop stores 1, 4,
  // 1 and then a leading 0, giving 0141. A zero value still gets one digit, and start > 0 keeps
  // the loop inside the eight places.
  do {
    text[--start] = "0123456789ABCDEF"[value & 0xFU];
    value >>= 4U;
  } while ((value != 0 || sizeof text - start < digits) && start > 0);
  out.put(std::string_view(text + start, sizeof text - start));
}

constexpr std::string_view kTruncationOf = " Truncation of:\n    ";

}  // namespace

// Runs of ASCII go out whole, and each byte from 0x80 up is looked up in the page by itself.
// Without a page the text is passed on unchanged.
void RunLog::put_printed(std::string_view text) {
  if (page_ == nullptr) {
    out_->put(text);
    return;
  }
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t run = at;
    while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    out_->put(std::string_view(text.data() + at, run - at));
    if (run == text.size()) break;
    char32_t character = code_page_character(*page_, static_cast<unsigned char>(text[run]));
    char utf8[kMaxUtf8Length];
    // A byte the page has no character for shows as U+FFFD instead of vanishing from the row.
    std::size_t length = encode_utf8(character != kNoCharacter ? character : U'\uFFFD', utf8);
    out_->put(std::string_view(utf8, length));
    at = run + 1;
  }
}

void RunLog::log_parameters(const LabelSettings& settings) {
  // A negative count lays out no lines.
  lines_ = settings.lines > 0 ? settings.lines : 0;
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

void RunLog::log_last_label(long long label) {
  out_->put(" Last label ");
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
  // Zero means that no heading is due: none was begun, it is written already, or an entry of the
  // run dropped it.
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

void RunLog::log_field_cut(std::string_view text) {
  ++counts_.fields_cut;
  log_label_note(text);
}

void RunLog::log_fault(std::string_view text) {
  label_ = 0;
  out_->put(text);
  out_->put("\n");
}

void RunLog::log_truncation(const LabelRow& row) {
  ++counts_.rows_cut;
  head_label();
  out_->put(kTruncationOf);
  if (row.kind == RowKind::Verbatim) out_->put("\"");
  put_printed(row.text);
  if (row.cut) out_->put("...");
  if (row.ends_line) out_->put("\n");
}

void RunLog::log_verbatim_cut(std::string_view row) {
  ++counts_.rows_cut;
  head_label();
  out_->put(kTruncationOf);
  out_->put("\"");
  put_printed(row);
  out_->put("\n");
}

void RunLog::log_not_in_code_page(const LabelRow& row) {
  // exchange returns the old flag, so a label with two such rows counts once while both rows are
  // logged; begin_label clears the flag.
  if (!std::exchange(in_label_.not_in_code_page, true)) ++counts_.labels_not_in_code_page;
  head_label();
  std::string_view quote = row.kind == RowKind::Verbatim ? "\"" : "";
  out_->put(" Not in code page ");
  out_->put_number(page_ != nullptr ? code_page_number(*page_) : 0);
  out_->put(":\n    ");
  out_->put(quote);
  std::string_view text = row.text;
  std::size_t at = 0;
  for (const ConversionMark& mark : row.marks) {
    std::size_t place = mark.position;
    // Marks that overlap, go back or reach beyond the text are skipped. place is checked against
    // the size first, so the subtraction cannot wrap round.
    if (place < at || place > text.size() || mark.printed > text.size() - place) continue;
    put_printed(std::string_view(text.data() + at, place - at));
    if (mark.invalid) {
      // Every byte of the sequence, as it was read.
      for (std::size_t k = mark.invalid_bytes; k > 0; --k) {
        // code_point holds the bytes with the first one highest: 0xE282 with two bytes is shifted
        // by 8, then by 0, and gives \xE2\x82.
        out_->put("\\x");
        put_hex(*out_, mark.code_point >> (8U * (k - 1)) & 0xFFU, 2);
      }
    } else {
      out_->put("U+");
      put_hex(*out_, mark.code_point, 4);
    }
    // Skips what was printed in the character's place: ?ukasz with U+0141 marked at 0 and one byte
    // printed gives U+0141ukasz.
    at = place + mark.printed;
  }
  put_printed(std::string_view(text.data() + at, text.size() - at));
  out_->put("\n Printed as ");
  out_->put(quote);
  put_printed(text);
  out_->put("\n");
}

void RunLog::log_lines_exceeded(std::span<const LaidRow> rows) {
  ++counts_.labels_over_lines;
  head_label();
  out_->put(" Number of Lines Exceeded\n");
  for (const LaidRow& row : rows) {
    out_->put("   ");
    put_printed(row.text);
    if (row.ends_line) out_->put("\n");
  }
}

void RunLog::log_empty_label(std::int16_t copies) {
  // Returning before head_label leaves the heading pending for a later entry.
  if (copies <= 0) return;
  counts_.empty_labels += copies;
  head_label();
  out_->put_repeated(" Attempt to print empty label\n", static_cast<std::uint64_t>(copies));
}

void RunLog::log_read_error(const char* name) {
  label_ = 0;
  out_->put(kCannotRead);
  out_->put(name);
  out_->put("\n");
}

void RunLog::log_cannot_open(const char* name, const char* reason) {
  label_ = 0;
  out_->put(" Cannot open ");
  out_->put(name);
  if (reason != nullptr) {
    out_->put(": ");
    out_->put(reason);
  }
  out_->put("\n");
}

void RunLog::log_printing_into(const char* label_name, const char* data_name) {
  label_ = 0;
  out_->put(" Cannot print into the label file ");
  out_->put(label_name);
  if (data_name != nullptr) {
    out_->put(" or the data file ");
    out_->put(data_name);
  }
  out_->put("\n");
}

void RunLog::log_output_lost() {
  label_ = 0;
  out_->put(" Output lost\n");
}

void RunLog::log_stopped(int signal) {
  label_ = 0;
  out_->put(" Stopped by signal ");
  out_->put_number(signal);
  out_->put("\n");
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
