// Feeds arbitrary CSV files and template rows through the CSV reader and the
// template filler, and checks them against a plain reference written here
// with std::string and no limits: every record, error and line number must
// be the reference's, every field the reference's field or, where the
// reader reports a cut, the part of it the limits keep; every template error
// must be the reference's, and every filled row the reference's text or a
// cut of it that fits its buffer.
//
// The file is read through the decoding stage, as the program reads it:
// as it stands, as UTF-16 either way round (the file's bytes made into code
// units, an ASCII byte one unit and any other with the byte after it one
// unit of whatever value, surrogates alone included), or in one of the code
// pages; the reference decodes the same bytes on its own.
//
// Input: one byte that sets how many bytes each read of the file returns,
// one that sets the size of the buffer rows are filled into, one that sets
// where a read fails (or that none does), one that chooses the separator
// (settled from the header, or one given) or else the encoding, then the template row up to the
// first newline, then the CSV file.  The same template and file then go
// through a whole run of stikmerge's work in memory, one, two or three
// labels across and read as they stand or for a code page, which must end
// as a run does, with its log whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/code_page.h"
#include "common/command_line.h"
#include "common/program.h"
#include "label/label_run.h"
#include "common/input_decoding.h"
#include "common/utf8.h"
#include "stikmerge/csv_reader.h"
#include "stikmerge/definition.h"
#include "stikmerge/merge_labels.h"
#include "stikmerge/template_row.h"
#include "tests/support/memory_files.h"
#include "tests/support/memory_streams.h"

namespace {

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
  }
}

// What the reference makes of a file: the header, then the records and
// errors in order.
struct Event {
  bool is_error = false;
  std::uint64_t line = 0;  // the line the record begins on
  std::vector<std::string> fields;
  CsvError error;
};

struct ReferenceFile {
  std::optional<Event> header;  // absent when the file holds no record
  std::vector<Event> records;
};

// The reference reader, over the whole of the bytes that the source gives
// before it ends or, when fails is set, before it fails.
class ReferenceReader {
 public:
  ReferenceReader(std::string_view bytes, bool fails, std::optional<char> separator)
      : bytes_(bytes), fails_(fails), separator_(separator) {
    // A Ctrl-Z ends the text: nothing after it, a failed read included, is
    // seen.
    std::size_t stop = bytes_.find('\x1A');
    if (stop != std::string_view::npos) {
      bytes_ = bytes_.substr(0, stop);
      fails_ = false;
    }
    if (bytes_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    // Excel's first line names the separator.
    std::string_view first = bytes_.substr(pos_);
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (!separator_ && first.size() >= 5 && lower(first[0]) == 's' && lower(first[1]) == 'e' &&
        lower(first[2]) == 'p' && first[3] == '=' && first[4] != '"' && !is_line_break(first[4]) &&
        (first.size() == 5 || is_line_break(first[5]))) {
      separator_ = first[4];
      pos_ += 5;
    }
  }

  ReferenceFile read() {
    ReferenceFile file;
    std::optional<Event> header = record(true);
    if (!header) return file;
    file.header = header;
    if (header->is_error) return file;
    header_fields_ = header->fields.size();
    while (std::optional<Event> next = record(false)) {
      file.records.push_back(*next);
      if (next->is_error && next->error.kind != CsvErrorKind::TooManyFields) break;
    }
    return file;
  }

 private:
  bool at_end() const { return pos_ >= bytes_.size(); }
  static bool is_line_break(char c) { return c == '\r' || c == '\n'; }
  // Takes the line break at pos_: CR LF, LF or CR.
  void take_line_break() {
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }
  static Event error(CsvErrorKind kind, std::uint64_t line, std::uint64_t record_line, std::size_t field) {
    Event event;
    event.is_error = true;
    event.error = CsvError{kind, line, record_line, field};
    return event;
  }
  // True when c separates fields of a record; the header, while the
  // separator is being settled, is split at every candidate, and the ones
  // it uses are marked in kinds_.
  bool separates(char c, bool is_header) {
    if (is_header && !separator_) {
      unsigned kind = c == ',' ? 1U : c == ';' ? 2U : c == '\t' ? 4U : 0U;
      kinds_ |= kind;
      return kind != 0;
    }
    return separator_ && c == *separator_;
  }

  // Reads the quoted field whose opening quote is at pos_ onto the end of
  // text; returns false, with the error in event, when the file or the
  // bytes end inside it.
  bool quoted(std::string& text, Event& event, std::size_t field) {
    std::uint64_t quote_line = line_;
    for (++pos_;;) {
      if (at_end()) {
        event = error(fails_ ? CsvErrorKind::ReadError : CsvErrorKind::UnterminatedQuote, fails_ ? line_ : quote_line,
                      event.line, field);
        return false;
      }
      char c = bytes_[pos_];
      if (c == '"' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '"') {
        text += '"';
        pos_ += 2;
      } else if (c == '"') {
        ++pos_;
        return true;
      } else if (is_line_break(c)) {
        take_line_break();
        text += ' ';
      } else {
        text += c;
        ++pos_;
      }
    }
  }

  std::optional<Event> record(bool is_header) {
    while (!at_end() && is_line_break(bytes_[pos_])) take_line_break();
    if (at_end()) {
      if (fails_) return error(CsvErrorKind::ReadError, line_, line_, 0);
      return std::nullopt;
    }
    Event event;
    event.line = line_;
    event.fields.emplace_back();
    std::vector<std::uint64_t> field_lines{line_};
    bool begun = false;
    kinds_ = 0;
    while (!at_end() && !is_line_break(bytes_[pos_])) {
      char c = bytes_[pos_];
      if (c == '"' && !begun) {
        begun = true;
        if (!quoted(event.fields.back(), event, event.fields.size() - 1)) return event;
      } else if (separates(c, is_header)) {
        ++pos_;
        event.fields.emplace_back();
        field_lines.push_back(line_);
        begun = false;
      } else {
        ++pos_;
        event.fields.back() += c;
        begun = true;
      }
    }
    if (at_end() && fails_) return error(CsvErrorKind::ReadError, line_, event.line, event.fields.size() - 1);
    if (!at_end()) take_line_break();
    return finished(event, field_lines, is_header);
  }

  // The record read whole, or the error its fields make.
  Event finished(const Event& event, const std::vector<std::uint64_t>& field_lines, bool is_header) {
    if (!is_header && event.fields.size() > header_fields_) {
      return error(CsvErrorKind::TooManyFields, field_lines[header_fields_], event.line, header_fields_);
    }
    if (is_header && !separator_) {
      if (kinds_ != 0 && kinds_ != 1 && kinds_ != 2 && kinds_ != 4) {
        return error(CsvErrorKind::AmbiguousSeparator, event.line, event.line, 0);
      }
      if (kinds_ != 0) separator_ = kinds_ == 1 ? ',' : kinds_ == 2 ? ';' : '\t';
    }
    return event;
  }

  std::string_view bytes_;
  bool fails_;
  std::optional<char> separator_;
  std::size_t pos_ = 0;
  std::uint64_t line_ = 1;
  std::size_t header_fields_ = 0;
  unsigned kinds_ = 0;
};

// The bytes of the UTF-8 character that lead begins, by the ranges the
// encoding allows a first byte; 0 for a byte that begins none.
std::size_t announced_by(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether next may stand k bytes after lead in a UTF-8 character: a
// continuation byte, in the narrower range that some lead bytes allow the
// byte after them, so that no sequence is overlong, a surrogate or beyond
// U+10FFFF.
bool continues(unsigned char lead, std::size_t k, unsigned char next) {
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (k == 1 && lead == 0xE0) low = 0xA0;
  if (k == 1 && lead == 0xED) high = 0x9F;
  if (k == 1 && lead == 0xF0) low = 0x90;
  if (k == 1 && lead == 0xF4) high = 0x8F;
  return next >= low && next <= high;
}

// The length of text cut to length bytes, without a UTF-8 character it
// leaves in part: a lead byte at the end that announces more bytes than
// follow it, each of those that do follow in the range the sequence allows
// there, goes with them.  A byte that begins no character is no character
// in part, and stays.
std::size_t whole_characters(std::string_view text, std::size_t length) {
  for (std::size_t back = 1; back <= 3 && back <= length; ++back) {
    auto lead = static_cast<unsigned char>(text[length - back]);
    if ((lead & 0xC0) == 0x80) continue;
    if (announced_by(lead) <= back) return length;
    for (std::size_t k = 1; k < back; ++k) {
      if (!continues(lead, k, static_cast<unsigned char>(text[length - back + k]))) return length;
    }
    return length - back;
  }
  return length;
}

// What the limits keep of a field of whole bytes, with room bytes left of
// its record (and none once full): the bytes kept, whether it is cut, and
// whether by the record.
struct KeptField {
  std::size_t keep;
  bool cut;
  bool by_record;
};

KeptField kept_of(const std::string& whole, std::size_t room, bool full) {
  std::size_t keep = whole.size();
  if (keep > kCsvMaxFieldBytes) keep = kCsvMaxFieldBytes;
  if (full) keep = 0;
  if (keep > room) keep = room;
  bool cut = keep < whole.size();
  bool by_record = cut && keep < kCsvMaxFieldBytes;
  return KeptField{cut ? whole_characters(whole, keep) : keep, cut, by_record};
}

// Checks one record as read against the reference's fields: the number of
// fields, and each field whole or, where the limits cut it, as much of it as
// they keep, taken field by field until the record's room runs out (a field
// cut never ends inside a UTF-8 character, and once the room has run out
// nothing more is kept).  wanted, when not empty, marks the fields kept; the
// others are passed over, empty and never cut.
void check_record(const CsvRecord& got, const std::vector<std::string>& fields, std::size_t kept_fields,
                  const std::vector<bool>& wanted = {}) {
  check(got.fields_read() == fields.size(), "number of fields read");
  check(got.field_count() == kept_fields, "number of fields kept");
  check(got.field_count() <= kCsvMaxFields, "more fields than the limit");
  std::size_t room = kCsvMaxRecordBytes;
  bool full = false;
  std::size_t first_cut = CsvRecord::kNoField;
  for (std::size_t i = 0; i < fields.size() || i < kept_fields; ++i) {
    std::string whole = i < fields.size() ? fields[i] : std::string();
    bool dropped = i >= kept_fields;
    if (dropped || (!wanted.empty() && !wanted[i])) {
      if (dropped && !whole.empty() && first_cut == CsvRecord::kNoField) first_cut = i;
      check(dropped || (got.field(i).empty() && !got.field_cut(i)), "a field passed over");
      continue;
    }
    KeptField kept = kept_of(whole, room, full);
    full = full || kept.by_record;
    room -= kept.keep;
    check(got.field(i) == std::string_view(whole).substr(0, kept.keep), "field differs from the reference");
    check(got.field_cut(i) == kept.cut, "cut mark of a field");
    check(got.field_cut_by_record(i) == kept.by_record, "cut by the record");
    if (kept.cut && first_cut == CsvRecord::kNoField) first_cut = i;
  }
  check(got.first_cut_field() == first_cut, "first field cut");
  check(got.cut() == (first_cut != CsvRecord::kNoField), "record cut mark");
}

void put_utf8(std::string& out, char32_t c) {
  char bytes[4];
  std::size_t length = encode_utf8(c, bytes);
  if (length == 0) length = encode_utf8(0xFFFD, bytes);
  out.append(bytes, length);
}

// UTF-16 after its byte order mark, decoded on its own: a pair of
// surrogates is one character, any other surrogate U+FFFD.  A read that
// fails drops what was left incomplete at the end; the end of the file
// decodes it as one U+FFFD.
std::string reference_utf16(std::string_view raw, bool little, bool fails) {
  std::vector<char32_t> units;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    auto a = static_cast<unsigned char>(raw[i]);
    auto b = static_cast<unsigned char>(raw[i + 1]);
    units.push_back(little ? (char32_t{b} << 8 | a) : (char32_t{a} << 8 | b));
  }
  auto is_high = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  auto is_low = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  std::string out;
  bool incomplete = raw.size() % 2 == 1;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    if (is_high(u) && i + 1 < units.size() && is_low(units[i + 1])) {
      put_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (is_high(u) && i + 1 == units.size()) {
      incomplete = true;
    } else {
      put_utf8(out, is_high(u) || is_low(u) ? 0xFFFD : u);
    }
  }
  if (incomplete && !fails) put_utf8(out, 0xFFFD);
  return out;
}

// The file's bytes as the decoding stage is to hand them on, decoded here
// on their own: UTF-16 by its byte order mark, else the page's, unless the
// file begins with UTF-8's mark.
std::string reference_decoding(std::string_view raw, bool fails, const CodePage* page) {
  bool little = raw.substr(0, 2) == "\xFF\xFE";
  if (little || raw.substr(0, 2) == "\xFE\xFF") return reference_utf16(raw, little, fails);
  if (page == nullptr || raw.substr(0, 3) == "\xEF\xBB\xBF") return std::string(raw);
  std::string out;
  for (char c : raw) {
    char32_t character = code_page_character(*page, static_cast<unsigned char>(c));
    put_utf8(out, character == kNoCharacter ? 0xFFFD : character);
  }
  return out;
}

// The fuzzer's bytes as UTF-16 code units, each ASCII byte one unit and
// any other a unit with the byte after it, written with the byte order mark.
std::string as_utf16(std::string_view bytes, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto high = static_cast<unsigned char>(bytes[i]);
    unsigned unit = high < 0x80 || i + 1 == bytes.size() ? high : (high << 8 | static_cast<unsigned char>(bytes[++i]));
    char first = static_cast<char>(unit >> 8);
    char second = static_cast<char>(unit & 0xFF);
    out += little ? std::string{second, first} : std::string{first, second};
  }
  return out;
}

void check_error(const CsvError& got, const CsvError& expected) {
  check(got.kind == expected.kind, "error kind");
  check(got.line == expected.line, "error line");
  check(got.record_line == expected.record_line, "error record line");
  check(got.field == expected.field, "error field");
}

// The reference template row: its text and field names in order, or an error.
struct ReferencePart {
  bool is_field = false;
  std::string text;
  std::size_t position = 0;
  bool is_number = false;  // the label's number, padded to digits
  std::size_t digits = 0;
};

// The label number the reference rows are filled with.
constexpr long long kReferenceLabel = 1234;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(std::string_view text) {
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && is_blank(text[from])) ++from;
  while (to > from && is_blank(text[to - 1])) --to;
  return std::string(text.substr(from, to - from));
}

// The digits that a number field {#n} pads the label's number to: those
// that n gives, leading zeros and all, at most a row's bytes.
std::size_t padded_digits(const std::string& name) {
  std::string written = name.substr(1);
  written.erase(0, written.find_first_not_of('0') == std::string::npos ? written.size()
                                                                        : written.find_first_not_of('0'));
  std::size_t digits = written.size() > 3 ? TemplateRow::kMaxBytes : (written.empty() ? 0 : std::stoul(written));
  return digits > TemplateRow::kMaxBytes ? TemplateRow::kMaxBytes : digits;
}

// The field whose brace stands at open, up to the close brace it needs,
// whose place goes in close: its part follows the text before it (literal,
// which is then emptied), or the error the row has there.
TemplateError reference_field(std::string_view row, std::size_t open, std::size_t& close, std::string& literal,
                              std::vector<ReferencePart>& parts) {
  close = open + 1;
  while (close < row.size() && row[close] != '{' && row[close] != '}') ++close;
  if (close == row.size() || row[close] == '{') return TemplateError{TemplateErrorKind::UnclosedBrace, open, {}};
  std::string name = trimmed(row.substr(open + 1, close - open - 1));
  if (name.empty()) return TemplateError{TemplateErrorKind::EmptyName, open, {}};
  if (!literal.empty()) parts.push_back(ReferencePart{false, literal, 0});
  literal.clear();
  if (name[0] == '#' && name.find_first_not_of("0123456789", 1) == std::string::npos) {
    parts.push_back(ReferencePart{false, "", open, true, padded_digits(name)});
  } else {
    parts.push_back(ReferencePart{true, name, open});
  }
  return TemplateError{};
}

// The template row's parts as the manual tells them: a doubled brace is
// the brace itself, a single one begins or ends a field, and the rest is
// text.
TemplateError reference_parse(std::string_view row, std::vector<ReferencePart>& parts) {
  if (row.size() > TemplateRow::kMaxBytes) return TemplateError{TemplateErrorKind::TooLong, TemplateRow::kMaxBytes, {}};
  std::string literal;
  for (std::size_t i = 0; i < row.size(); ++i) {
    char c = row[i];
    if ((c == '{' || c == '}') && i + 1 < row.size() && row[i + 1] == c) {
      literal += c;
      ++i;
    } else if (c == '}') {
      return TemplateError{TemplateErrorKind::StrayCloseBrace, i, {}};
    } else if (c == '{') {
      std::size_t close = 0;
      TemplateError error = reference_field(row, i, close, literal, parts);
      if (!error.ok()) return error;
      i = close;
    } else {
      literal += c;
    }
  }
  if (!literal.empty()) parts.push_back(ReferencePart{false, literal, 0});
  return TemplateError{};
}

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// Fills the reference row from record and checks the filled row against it.
void check_fill(const TemplateRow& row, const std::vector<ReferencePart>& parts,
                const std::vector<std::size_t>& indices, const CsvRecord& record, std::size_t room) {
  std::string expected;
  bool has_fields = false;
  bool fields_empty = true;
  bool text_separates = true;
  bool has_number = false;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    if (parts[p].is_number) {
      std::string number = std::to_string(kReferenceLabel);
      if (number.size() < parts[p].digits) number.insert(0, parts[p].digits - number.size(), '0');
      expected += number;
      has_number = true;
    } else if (parts[p].is_field) {
      std::string_view field = record.field(indices[p]);
      has_fields = true;
      for (char c : field) fields_empty = fields_empty && is_blank(c);
      expected += field;
    } else {
      for (char c : parts[p].text) {
        text_separates = text_separates && (is_blank(c) || c == ',' || c == ';' || c == '/' || c == '-');
      }
      expected += parts[p].text;
    }
  }
  // The buffer is exactly room bytes on the heap, so that a write past it
  // is caught.
  std::vector<char> buffer(room);
  FilledRow filled = row.fill(record, kReferenceLabel, std::span<char>(buffer.data(), buffer.size()));
  check(filled.text.size() <= room, "filled row longer than its buffer");
  // A row of one field alone that fits is that field where the record
  // holds it; any other lies in the buffer.
  bool one_field = parts.size() == 1 && parts[0].is_field && expected.size() <= room;
  check(room == 0 || filled.text.data() == buffer.data() ||
            (one_field && filled.text.data() == record.field(indices[0]).data()),
        "filled row outside its buffer");
  check(filled.dropped == (has_fields && fields_empty && text_separates && !has_number), "drop rule");
  if (expected.size() <= room) {
    check(!filled.cut, "row cut that fits");
    check(filled.text == expected, "filled row differs from the reference");
    return;
  }
  check(filled.cut, "row that does not fit is not marked cut");
  check(expected.compare(0, filled.text.size(), filled.text) == 0, "cut row is not the start of the reference");
  // At most the three bytes of a UTF-8 sequence begun are given up.
  check(filled.text.size() + 3 >= room, "cut row shorter than it needs to be");
}

// Parses template_text and resolves it against header, as the reference
// does; returns true when the row can be filled, with its parts and the
// header index of each field part.
bool check_template(TemplateRow& row, std::string_view template_text, const CsvRecord& header,
                    std::size_t kept_fields, std::vector<ReferencePart>& parts, std::vector<std::size_t>& indices) {
  TemplateError parsed = row.parse(template_text);
  TemplateError expected_parse = reference_parse(template_text, parts);
  check(parsed.kind == expected_parse.kind, "template error kind");
  check(parsed.position == expected_parse.position, "template error position");
  if (!parsed.ok()) return false;
  indices.assign(parts.size(), 0);
  TemplateError resolved = row.resolve(header);
  TemplateError expected_resolve;
  for (std::size_t p = 0; p < parts.size() && expected_resolve.ok(); ++p) {
    if (!parts[p].is_field) continue;
    std::size_t i = 0;
    while (i < kept_fields && !same_name(parts[p].text, trimmed(header.field(i)))) ++i;
    if (i == kept_fields) expected_resolve = TemplateError{TemplateErrorKind::UnknownField, parts[p].position, parts[p].text};
    indices[p] = i;
  }
  check(resolved.kind == expected_resolve.kind, "resolve error kind");
  check(resolved.position == expected_resolve.position, "resolve error position");
  check(resolved.name == expected_resolve.name, "resolve error name");
  return resolved.ok();
}

// Runs stikmerge's work over the template row and file, with options that
// data chooses, and checks that it ends as a run does.
void run_whole(std::uint8_t choice, std::string_view template_text, const std::string& file) {
  static std::optional<MemoryFiles> files;
  static std::optional<LabelRun> run;
  static std::optional<MemorySink> out_sink;
  static std::optional<MemorySink> message_sink;
  static std::optional<TextOutput> out;
  static std::optional<TextOutput> messages;
  files.emplace();
  files->files["t.lbl"] = "Label " + std::string(template_text) + "\n  {" + std::string(template_text) + "}\n";
  files->files["d.csv"] = file;
  run.emplace(*files);
  out_sink.emplace();
  message_sink.emplace();
  out.emplace(*out_sink);
  messages.emplace(*message_sink);
  std::string across = "-A" + std::to_string(1 + choice % 3);
  std::string page = "-E" + std::to_string((choice & 4U) != 0 ? code_page_numbers()[choice % 6] : 0);
  std::string lines = "-L" + std::to_string(choice >> 4U);
  // Each label numbered on the stock, or the list cut short after its
  // second label.
  const char* numbers = (choice & 8U) != 0 ? "-K" : "-T2";
  const char* args[] = {"stikmerge", across.c_str(), page.c_str(), lines.c_str(), "-C20", "-N2", numbers, "t.lbl", "d.csv"};
  CommandLine command = scan_command_line(9, args, stikmerge::kProgram.command_line);
  check(command.runnable, "the fuzzer's own command line refused");
  int status = stikmerge::merge_labels(*run, command, Streams{*out, *messages});
  check(status == kStatusDone || status == kStatusNotRun, "a run in memory ends as neither done nor refused");
  check(files->log.bytes.ends_with(" Labels Printed\r\n"), "the log has no count entry");
}

// Tells reader to keep the fields the row's parts name, as the program
// does, and returns which those are.
std::vector<bool> keep_named_fields(CsvReader& reader, const std::vector<ReferencePart>& parts,
                                    const std::vector<std::size_t>& indices, std::size_t kept_fields) {
  std::vector<std::size_t> fields;
  std::vector<bool> wanted(kept_fields, false);
  for (std::size_t p = 0; p < parts.size(); ++p) {
    if (!parts[p].is_field) continue;
    if (!wanted[indices[p]]) fields.push_back(indices[p]);
    wanted[indices[p]] = true;
  }
  check(reader.keep_fields(fields), "fields kept as asked");
  return wanted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // Most inputs are served a few bytes a read; the rest in reads as large
  // as the reader asks for.
  std::size_t chunk = kCsvReadBlockBytes;
  if (data[0] < 192) chunk = 1 + (data[0] % 24U);
  std::size_t room = data[1];
  std::optional<char> separator;
  if (data[3] >= 192) separator = ",;\t|"[data[3] % 4];
  // Without a separator given, the file is sometimes UTF-16 or in a code
  // page.
  const CodePage* page = nullptr;
  int encoding = data[3] < 192 ? data[3] % 8 : 0;
  if (encoding == 7) page = find_code_page(code_page_numbers()[(data[3] >> 3) % code_page_numbers().size()]);
  std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
  std::size_t newline = rest.find('\n');
  std::string_view template_text = newline == std::string_view::npos ? rest : rest.substr(0, newline);
  std::string file(newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1));
  if (encoding == 5 || encoding == 6) file = as_utf16(file, encoding == 5);
  // From 128 on, the read fails at a point in the file, or just past its
  // end, where the read that would find the end fails instead.
  std::size_t fail_at = std::string::npos;
  if (data[2] >= 128) fail_at = (data[2] - 128U) * (file.size() + 1) / 127;
  bool fails = fail_at <= file.size();

  // The reader is large; it is made once, in static storage, and anew in
  // place for each input.
  static std::optional<MemorySource> source;
  static std::optional<InputDecoding> decoding;
  static std::optional<CsvReader> reader;
  source.emplace(file, chunk);
  source->fail_at = fail_at;
  decoding.emplace();
  decoding->attach(*source, page);
  reader.emplace(*decoding);

  std::string text = reference_decoding(std::string_view(file).substr(0, fails ? fail_at : file.size()), fails, page);
  ReferenceFile expected = ReferenceReader(text, fails, separator).read();
  CsvStatus status = reader->read_header(separator);
  if (!expected.header) {
    check(status == CsvStatus::End, "header where the reference has none");
    check(reader->next_record() == CsvStatus::End, "a record after the end");
    return 0;
  }
  if (expected.header->is_error) {
    check(status == CsvStatus::Error, "header read where the reference has an error");
    check_error(reader->error(), expected.header->error);
    return 0;
  }
  check(status == CsvStatus::Record, "header not read");
  check(reader->header().line() == expected.header->line, "header line");
  const std::size_t header_fields = expected.header->fields.size();
  const std::size_t kept_fields = header_fields < kCsvMaxFields ? header_fields : kCsvMaxFields;
  check_record(reader->header(), expected.header->fields, kept_fields);

  static std::optional<TemplateRow> row;
  row.emplace();
  std::vector<ReferencePart> parts;
  std::vector<std::size_t> indices;
  bool fill = check_template(*row, template_text, reader->header(), kept_fields, parts, indices);
  std::vector<bool> wanted;
  if (fill && row->field_count() > 0) wanted = keep_named_fields(*reader, parts, indices, kept_fields);

  for (const Event& event : expected.records) {
    status = reader->next_record();
    if (event.is_error) {
      check(status == CsvStatus::Error, "record read where the reference has an error");
      check_error(reader->error(), event.error);
      continue;
    }
    check(status == CsvStatus::Record, "record missing");
    check(reader->record().line() == event.line, "record line");
    check_record(reader->record(), event.fields, kept_fields, wanted);
    if (fill) check_fill(*row, parts, indices, reader->record(), room);
  }
  check(reader->next_record() == CsvStatus::End, "a record beyond the reference's");
  check(reader->next_record() == CsvStatus::End, "the end does not stay");
  if (!fails) run_whole(data[3], template_text, file);
  return 0;
}
