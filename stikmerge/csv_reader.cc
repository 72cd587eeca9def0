#include "stikmerge/csv_reader.h"

#include <cstring>

#include "common/byte_scan.h"
#include "common/short_copy.h"
#include "common/utf8.h"

namespace {

constexpr std::size_t kByteOrderMarkSize = kByteOrderMark.size();
constexpr char kCtrlZ = '\x1A';
// The first bytes gathered before any is read: a byte order mark and a line
// "sep=X" with its CR LF.
constexpr std::size_t kFirstBytes = kByteOrderMarkSize + 7;

bool is_line_break(int c) { return c == '\n' || c == '\r'; }

// The place of the first byte from at on, before end, that ends a plain run:
// CR, LF, or other, the one more byte that does (the separator or the
// quote), as stops marks them all.  Fields are mostly plain text of a few
// words: they are looked at as many bytes at a time as the processor
// compares at once, the last few of the buffer one by one.
std::size_t plain_run_end(const char* data, std::size_t at, std::size_t end, char other, const bool* stops) {
  at = find_first_of_three(data, at, end, '\n', '\r', other);
  while (at < end && !stops[static_cast<unsigned char>(data[at])]) ++at;
  return at;
}

}  // namespace

void CsvRecord::clear(std::uint64_t line) {
  count_ = 0;
  fields_read_ = 0;
  used_ = 0;
  full_ = false;
  first_cut_ = kNoField;
  line_ = line;
}

void CsvRecord::cut_field(std::size_t i) {
  if (cut_[i] != Cut::None) return;
  cut_[i] = length_[i] >= kCsvMaxFieldBytes ? Cut::ByField : Cut::ByRecord;
  // A record whose text ran out takes no more, not even into the bytes the
  // cut gives back: the fields after it are cut to nothing.
  full_ = full_ || cut_[i] == Cut::ByRecord;
  // The field is the last one written, so its end is the record's.
  std::size_t whole = without_cut_sequence(std::string_view(bytes_ + start_[i], length_[i]));
  used_ -= length_[i] - whole;
  length_[i] = static_cast<std::uint16_t>(whole);
}

void CsvRecord::add(std::size_t i, char c, std::size_t kept, std::size_t reported) {
  // Once a field is cut nothing more is added to it, so that it ends where
  // it was cut.
  if (i < kept && cut_[i] == Cut::None && !passes_over(i) && length_[i] < kCsvMaxFieldBytes && !full_ &&
      used_ < kCsvMaxRecordBytes) {
    bytes_[used_++] = c;
    ++length_[i];
    return;
  }
  if (i >= reported || (i < kept && passes_over(i))) return;
  if (i < kept) cut_field(i);
  if (first_cut_ == kNoField) first_cut_ = i;
}

void CsvRecord::add_run(std::size_t i, const char* data, std::size_t size, std::size_t kept, std::size_t reported) {
  if (size == 0) return;
  std::size_t fits = 0;
  if (i < kept && cut_[i] == Cut::None && !passes_over(i) && !full_) {
    std::size_t field_room = kCsvMaxFieldBytes - length_[i];
    std::size_t record_room = kCsvMaxRecordBytes - used_;
    fits = size < field_room ? size : field_room;
    fits = fits < record_room ? fits : record_room;
    copy_short(bytes_ + used_, data, fits);
    used_ += fits;
    length_[i] = static_cast<std::uint16_t>(length_[i] + fits);
  }
  if (fits < size) add(i, data[fits], kept, reported);
}

void CsvReader::take_plain_run(CsvRecord& into, std::size_t field, std::size_t kept, std::size_t allowed,
                               bool quoted) {
  const bool* stops = stops_[quoted ? 1 : 0];
  // With no separator, a field unquoted ends only at a line break.
  const char other = quoted ? '"' : has_separator_ ? separator_ : '\n';
  std::size_t at = plain_run_end(buffer_, next_, end_, other, stops);
  if (at == next_) return;
  into.add_run(field, buffer_ + next_, at - next_, kept, allowed);
  next_ = at;
  // A byte was taken since a CR ended a line within quotes: an LF now is a
  // line break of its own.
  lf_completes_cr_ = false;
}

void CsvReader::stop_at_ctrl_z(std::size_t from) {
  const void* stop = std::memchr(buffer_ + from, kCtrlZ, end_ - from);
  if (stop == nullptr) return;
  end_ = static_cast<std::size_t>(static_cast<const char*>(stop) - buffer_);
  at_end_ = true;
}

bool CsvReader::fill() {
  if (at_end_ || failed_) return false;
  // The first bytes are gathered until a byte order mark and a separator
  // line can be told from text, however short the reads; an error on the
  // way is reported once the bytes read before it have been used.
  if (!started_) {
    started_ = true;
    while (end_ < kFirstBytes && !at_end_) {
      long got = source_->read(buffer_ + end_, sizeof buffer_ - end_);
      if (got < 0 || static_cast<unsigned long>(got) > sizeof buffer_ - end_) {
        failed_ = true;
        break;
      }
      if (got == 0) {
        at_end_ = true;
        break;
      }
      std::size_t from = end_;
      end_ += static_cast<std::size_t>(got);
      stop_at_ctrl_z(from);
    }
    if (end_ >= kByteOrderMarkSize && std::memcmp(buffer_, kByteOrderMark.data(), kByteOrderMarkSize) == 0) {
      next_ = kByteOrderMarkSize;
    }
    if (next_ < end_) return true;
    if (at_end_ || failed_) return false;
  }
  long got = source_->read(buffer_, sizeof buffer_);
  // A source that claims more than it was given room for is as broken as
  // one that fails.
  if (got < 0 || static_cast<unsigned long>(got) > sizeof buffer_) {
    failed_ = true;
    return false;
  }
  if (got == 0) {
    at_end_ = true;
    return false;
  }
  next_ = 0;
  end_ = static_cast<std::size_t>(got);
  stop_at_ctrl_z(0);
  return end_ > 0;
}

CsvStatus CsvReader::fail(CsvErrorKind kind, std::uint64_t line, std::uint64_t record_line, std::size_t field) {
  error_ = CsvError{kind, line, record_line, field};
  // Past an unterminated quote or a failed read there is nothing left to
  // read records from.
  if (kind == CsvErrorKind::UnterminatedQuote || kind == CsvErrorKind::ReadError) finished_ = true;
  return CsvStatus::Error;
}

std::optional<char> CsvReader::take_separator_line() {
  if (!started_) fill();
  std::string_view first(buffer_ + next_, end_ - next_);
  if (first.size() < 5 || (first[0] | 0x20) != 's' || (first[1] | 0x20) != 'e' || (first[2] | 0x20) != 'p' ||
      first[3] != '=') {
    return std::nullopt;
  }
  char named = first[4];
  if (named == '"' || is_line_break(named)) return std::nullopt;
  if (first.size() > 5 && !is_line_break(first[5])) return std::nullopt;
  // The line break after it is passed over as an empty line is.
  next_ += 5;
  return named;
}

CsvStatus CsvReader::read_header(std::optional<char> separator) {
  if (!separator) separator = take_separator_line();
  if (separator) {
    has_separator_ = true;
    separator_ = *separator;
  }
  detecting_ = !separator;
  seen_ = 0;
  settle_stops();
  CsvStatus status = read_record(header_, true);
  detecting_ = false;
  if (status != CsvStatus::Record || separator) {
    header_read_ = status == CsvStatus::Record;
    settle_stops();
    return status;
  }
  switch (seen_) {
    case 0:
      has_separator_ = false;
      break;
    case 1:
    case 2:
    case 4:
      has_separator_ = true;
      separator_ = seen_ == 1 ? ',' : seen_ == 2 ? ';' : '\t';
      break;
    default:
      return fail(CsvErrorKind::AmbiguousSeparator, header_.line_, header_.line_, 0);
  }
  header_read_ = true;
  settle_stops();
  return CsvStatus::Record;
}

void CsvReader::settle_stops() {
  for (bool* stops : {stops_[0], stops_[1]}) {
    std::memset(stops, 0, 256);
    stops[static_cast<unsigned char>('\n')] = true;
    stops[static_cast<unsigned char>('\r')] = true;
  }
  if (has_separator_) stops_[0][static_cast<unsigned char>(separator_)] = true;
  stops_[1][static_cast<unsigned char>('"')] = true;
}

CsvStatus CsvReader::next_record() {
  if (!header_read_) return CsvStatus::End;
  if (take_plain_record(record_)) return CsvStatus::Record;
  return read_record(record_, false);
}

bool CsvReader::take_plain_record(CsvRecord& into) {
  if (detecting_ || !has_separator_ || lf_completes_cr_ || finished_ || next_ == end_) return false;
  const void* newline = std::memchr(buffer_ + next_, '\n', end_ - next_);
  if (newline == nullptr) return false;
  const std::size_t line_end = static_cast<std::size_t>(static_cast<const char*>(newline) - buffer_);
  // An empty line is no record: read_record passes over it.
  if (line_end == next_) return false;
  // A CR ends a record of its own, or makes one CR LF.
  if (std::memchr(buffer_ + next_, '\r', line_end - next_) != nullptr) return false;
  const std::size_t kept = header_.count_;
  into.clear(line_);
  std::size_t field = 0;
  for (std::size_t at = next_;; ++field) {
    if (field == kept || buffer_[at] == '"') return false;
    const void* field_end = std::memchr(buffer_ + at, separator_, line_end - at);
    std::size_t end = field_end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(field_end) - buffer_)
                                           : line_end;
    std::size_t size = end - at;
    into.begin_field(field, kept);
    if (!into.passes_over(field)) {
      // A field cut to the limits is read_record's to cut.
      if (size > kCsvMaxFieldBytes || size > kCsvMaxRecordBytes - into.used_) return false;
      copy_short(into.bytes_ + into.used_, buffer_ + at, size);
      into.used_ += size;
      into.length_[field] = static_cast<std::uint16_t>(size);
    }
    if (end == line_end) break;
    at = end + 1;
  }
  next_ = line_end + 1;
  count_line_break('\n');
  finish_record(into, false, field, 0);
  return true;
}

bool CsvReader::keep_fields(std::span<const std::size_t> fields) {
  bool wanted[kCsvMaxFields] = {};
  for (std::size_t field : fields) {
    if (field >= header_.count_) return false;
    wanted[field] = true;
  }
  std::memcpy(wanted_, wanted, sizeof wanted_);
  record_.wanted_ = wanted_;
  return true;
}

int CsvReader::first_byte_of_record() {
  int c = next_byte();
  while (is_line_break(c)) {
    count_line_break(c);
    c = next_byte();
  }
  return c;
}

int CsvReader::read_quoted(CsvRecord& into, std::size_t field, std::size_t kept, std::size_t allowed) {
  for (;;) {
    int c = next_byte();
    if (c == kFailed) return kFailed;
    if (c == kEnd) return kUnterminated;
    if (c == '"') {
      // A doubled quote is one quote of text; any other quote closes the
      // field, and what follows it is read as unquoted text.
      c = next_byte();
      if (c != '"') return c;
    } else if (is_line_break(c)) {
      count_line_break(c);
      c = ' ';
    }
    into.add(field, static_cast<char>(c), kept, allowed);
    // The text up to the next quote or line break, in one go, once the
    // separator is settled.
    if (!detecting_) take_plain_run(into, field, kept, allowed, true);
  }
}

void CsvReader::next_field(CsvRecord& into, std::size_t& field, std::size_t kept, std::size_t allowed,
                           std::uint64_t& extra_line) const {
  if (field != SIZE_MAX) ++field;
  if (field == allowed && extra_line == 0) extra_line = line_;
  into.begin_field(field, kept);
}

void CsvReader::take_plain_fields(CsvRecord& into, std::size_t& field, std::size_t kept, std::size_t allowed,
                                  std::uint64_t& extra_line) {
  take_plain_run(into, field, kept, allowed, false);
  // Fields of plain text one after another are taken here while the buffer
  // holds them, the separator after each and the first byte of the next
  // looked at where they stand.
  while (has_separator_ && next_ + 1 < end_ && buffer_[next_] == separator_) {
    auto first = static_cast<unsigned char>(buffer_[next_ + 1]);
    if (first == '"' || stops_[0][first]) break;
    ++next_;
    next_field(into, field, kept, allowed, extra_line);
    take_plain_run(into, field, kept, allowed, false);
  }
}

CsvStatus CsvReader::read_record(CsvRecord& into, bool is_header) {
  if (finished_) return CsvStatus::End;
  int c = first_byte_of_record();
  if (c == kEnd) return CsvStatus::End;
  into.clear(line_);
  if (c == kFailed) return fail(CsvErrorKind::ReadError, line_, line_, 0);

  // The header keeps as many fields as the limit allows and reports the
  // rest as cut; a data record keeps the header's fields, and one beyond
  // the header's in the file makes the record an error.
  const std::size_t kept = is_header ? kCsvMaxFields : header_.count_;
  const std::size_t allowed = is_header ? SIZE_MAX : header_.fields_read_;
  std::size_t field = 0;
  into.begin_field(field, kept);
  bool begun = false;            // a byte of the field has been taken
  std::uint64_t extra_line = 0;  // where the first field beyond the header's begins, or 0
  while (c != kEnd) {
    if (c == kFailed) return fail(CsvErrorKind::ReadError, line_, into.line_, field);
    if (is_line_break(c)) {
      count_line_break(c);
      break;
    }
    if (separates(c)) {
      next_field(into, field, kept, allowed, extra_line);
      begun = false;
    } else if (c == '"' && !begun) {
      begun = true;
      std::uint64_t quote_line = line_;
      c = read_quoted(into, field, kept, allowed);
      if (c == kUnterminated) return fail(CsvErrorKind::UnterminatedQuote, quote_line, into.line_, field);
      continue;
    } else {
      begun = true;
      if (detecting_) {
        // While the separator is still being settled, a byte at a time.
        into.add(field, static_cast<char>(c), kept, allowed);
      } else {
        // The field from c, which still stands in the buffer just taken,
        // up to the next separator or line break, in one go.
        --next_;
        take_plain_fields(into, field, kept, allowed, extra_line);
      }
    }
    c = next_byte();
  }
  return finish_record(into, is_header, field, extra_line);
}

CsvStatus CsvReader::finish_record(CsvRecord& into, bool is_header, std::size_t last_field, std::uint64_t extra_line) {
  const std::size_t kept = is_header ? kCsvMaxFields : header_.count_;
  std::size_t fields = last_field == SIZE_MAX ? last_field : last_field + 1;
  into.fields_read_ = fields;
  into.count_ = fields < kept ? fields : kept;
  if (extra_line != 0) return fail(CsvErrorKind::TooManyFields, extra_line, into.line_, header_.fields_read_);
  // A short record has the header's fields all the same, the missing ones
  // empty.
  if (!is_header) {
    for (std::size_t i = into.count_; i < kept; ++i) into.begin_field(i, kept);
    into.count_ = kept;
  }
  return CsvStatus::Record;
}
