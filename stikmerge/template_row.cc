/*
 * Turns a template row into a list of parts and joins those parts into the text of a label's row.
 * parse copies literal text and field names into text_ and records each stretch as a part; resolve
 * stores a header index in each field part; fill then writes the parts out in order. They must be
 * called in that order, and a new parse discards what the earlier one and its resolve left.
 */
#include "stikmerge/template_row.h"

#include <algorithm>
#include <cstring>

#include "common/short_copy.h"
#include "common/utf8.h"
#include "stikmerge/header_fields.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The characters of a row's own text that do not keep it when its fields are blank; the header's
// drop rule rests on this set.
bool separates_parts(char c) { return is_blank(c) || c == ',' || c == ';' || c == '/' || c == '-'; }

// True for empty text too, so an empty field counts as blank.
bool blanks_only(std::string_view text) { return std::ranges::all_of(text, is_blank); }

// Whether name is the label's number, "#" and digits, and if so the digits
// it is padded to, no more than a row holds.
bool is_number_name(std::string_view name, std::size_t& digits) {
  // "#" alone passes with 0 digits, which means no padding; "#x" fails and is left to be a field's
  // name.
  if (!name.starts_with('#')) return false;
  digits = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return false;
    digits = digits * 10 + static_cast<std::size_t>(c - '0');
    // Held down at each digit, so the value before this line is at most 255 * 10 + 9 = 2559 and a
    // long run of digits cannot overflow.
    if (digits > TemplateRow::kMaxBytes) digits = TemplateRow::kMaxBytes;
  }
  return true;
}

// Writes label in decimal, with zeros before it to make digits, at the end
// of out, which holds kMaxBytes; returns the text.
std::string_view number_text(long long label, std::size_t digits, char* out) {
  // The text grows backwards from the end of out: label 42 with 5 digits writes 2, then 4, then
  // three zeros, giving "00042".
  std::size_t start = TemplateRow::kMaxBytes;
  // A negative label is written as 0, and the loop below runs at least once so that 0 still gets a
  // digit.
  auto value = static_cast<unsigned long long>(label > 0 ? label : 0);
  do {
    out[--start] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && start > 0);
  while (TemplateRow::kMaxBytes - start < digits && start > 0) out[--start] = '0';
  return {out + start, TemplateRow::kMaxBytes - start};
}

}  // namespace

// Empties the row by its counts and flags; parse also calls it with None as its reset.
TemplateError TemplateRow::reject(TemplateErrorKind kind, std::size_t position) {
  text_size_ = 0;
  part_count_ = 0;
  field_count_ = 0;
  text_separates_only_ = true;
  has_number_ = false;
  return TemplateError{kind, position, {}};
}

void TemplateRow::add_literal(char c) {
  // A run of literal characters shares one part, so "a{{b" is a single part "a{b"; a field or
  // number before c starts a new one.
  if (part_count_ == 0 || parts_[part_count_ - 1].is_field || parts_[part_count_ - 1].is_number) {
    parts_[part_count_++] = Part{static_cast<std::uint16_t>(text_size_), 0, 0, 0, false};
  }
  text_[text_size_++] = c;
  ++parts_[part_count_ - 1].length;
  if (!separates_parts(c)) text_separates_only_ = false;
}

TemplateError TemplateRow::parse(std::string_view row) {
  reject(TemplateErrorKind::None, 0);
  // This bound is what lets text_ and parts_ be filled below without further tests.
  if (row.size() > kMaxBytes) return reject(TemplateErrorKind::TooLong, kMaxBytes);
  for (std::size_t i = 0; i < row.size();) {
    char c = row[i];
    // Pairs are taken from the left: "{{{Company}}}" is a literal brace, the field Company, and a
    // literal brace.
    bool doubled = i + 1 < row.size() && row[i + 1] == c;
    if ((c == '{' || c == '}') && doubled) {
      add_literal(c);
      i += 2;
      continue;
    }
    if (c == '}') return reject(TemplateErrorKind::StrayCloseBrace, i);
    if (c != '{') {
      add_literal(c);
      ++i;
      continue;
    }
    // Looks for either brace, so that in "{State {Zip}" the second "{" shows the first to be
    // unclosed.
    std::size_t close = row.find_first_of("{}", i + 1);
    if (close == std::string_view::npos || row[close] == '{') return reject(TemplateErrorKind::UnclosedBrace, i);
    std::string_view name = trim_blanks(std::string_view(row.data() + i + 1, close - i - 1));
    if (name.empty()) return reject(TemplateErrorKind::EmptyName, i);
    std::size_t digits = 0;
    if (is_number_name(name, digits)) {
      // The label's number, whatever the header names: no field of the
      // record's.
      parts_[part_count_++] = Part{0, static_cast<std::uint16_t>(digits), static_cast<std::uint16_t>(i), 0, false, true};
      has_number_ = true;
      i = close + 1;
      continue;
    }
    // The name is copied because resolve and field_name need it after the caller's row may be
    // gone.
    std::memcpy(text_ + text_size_, name.data(), name.size());
    parts_[part_count_++] = Part{static_cast<std::uint16_t>(text_size_), static_cast<std::uint16_t>(name.size()),
                                 static_cast<std::uint16_t>(i), 0, true};
    text_size_ += name.size();
    ++field_count_;
    i = close + 1;
  }
  return TemplateError{};
}

TemplateError TemplateRow::resolve(const CsvRecord& header) {
  for (std::size_t p = 0; p < part_count_; ++p) {
    Part& part = parts_[p];
    if (!part.is_field) continue;
    std::string_view name(text_ + part.offset, part.length);
    std::size_t i = find_header_field(header, name);
    // An index equal to the field count means not found. Fields before this one keep the indices
    // already stored.
    if (i == header.field_count()) return TemplateError{TemplateErrorKind::UnknownField, part.position, name};
    part.field = static_cast<std::uint16_t>(i);
  }
  return TemplateError{};
}

FilledRow TemplateRow::fill(const CsvRecord& record, long long label, std::span<char> out) const {
  // A row that is a field alone, as most are, is the field as it stands
  // where it fits: nothing to copy.
  if (part_count_ == 1 && parts_[0].is_field) {
    std::string_view field = record.field(parts_[0].field);
    // The text returned here is a view into the record, not out. A field too long for out goes on
    // to the loop below, which cuts it.
    if (field.size() <= out.size()) return FilledRow{field, false, dropped_when(blanks_only(field))};
  }
  std::size_t length = 0;
  bool cut = false;
  bool fields_empty = true;
  char number[kMaxBytes];
  for (std::size_t p = 0; p < part_count_; ++p) {
    const Part& part = parts_[p];
    std::string_view piece;
    if (part.is_number) {
      piece = number_text(label, part.length, number);
    } else {
      piece = part.is_field ? record.field(part.field) : std::string_view(text_ + part.offset, part.length);
    }
    // Judged before the piece is cut, so a field whose text finds no room still counts as filled.
    if (part.is_field && !blanks_only(piece)) fields_empty = false;
    // length never passes out.size(), so this cannot wrap; once out is full, a further piece that
    // is not empty marks the row as cut.
    std::size_t room = out.size() - length;
    if (piece.size() > room) {
      piece = piece.substr(0, room);
      cut = true;
    }
    copy_short(out.data() + length, piece.data(), piece.size());
    length += piece.size();
  }
  if (cut) length = without_cut_sequence(std::string_view(out.data(), length));
  return FilledRow{std::string_view(out.data(), length), cut, dropped_when(fields_empty)};
}

bool TemplateRow::dropped_when(bool fields_empty) const {
  // A number is never empty, so a row with one is never dropped.
  return field_count_ > 0 && fields_empty && text_separates_only_ && !has_number_;
}

const TemplateRow::Part* TemplateRow::field_part(std::size_t k) const {
  for (std::size_t p = 0; p < part_count_; ++p) {
    // k counts down on field parts alone, so literals and numbers are passed over.
    if (parts_[p].is_field && k-- == 0) return &parts_[p];
  }
  return nullptr;
}

std::string_view TemplateRow::field_name(std::size_t k) const {
  const Part* part = field_part(k);
  return part != nullptr ? std::string_view(text_ + part->offset, part->length) : std::string_view();
}

std::size_t TemplateRow::field_index(std::size_t k) const {
  const Part* part = field_part(k);
  // 0 is also the first header field's index, so callers keep k below field_count().
  return part != nullptr ? part->field : 0;
}
