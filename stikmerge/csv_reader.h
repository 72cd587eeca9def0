// The CSV reader: a file of records as spreadsheets and databases export
// them, read one record at a time through fixed buffers, so that a list of
// any length takes the same memory.
//
// The first record is the header, which names the fields.  Fields are
// separated by the one of ",", ";" or tab that the header line uses (the
// separator depends on the country a spreadsheet was set up for); a header
// with none of them has one field, and its file has one field a record with
// no separator at all; a header with more than one of them is an error
// unless the caller names the separator.
//
// A field that begins with a double quote is quoted: separators and line
// breaks in it are text, a doubled quote is one quote, and each line break
// in it becomes one space, since a label row is one line.  Text that follows
// the closing quote is part of the field as it stands, and a quote that is
// not the first byte of a field is an ordinary character, as the common
// spreadsheets read them.  Records end at LF, CR LF or a CR alone (files
// saved by older Mac spreadsheets end their lines with CR alone); the last
// may have no line end.  A completely empty line is no record and is passed
// over: it is what editors leave at the end of a file or between blocks of
// records, and a label printed for it would be blank.  A UTF-8 byte order
// mark at the very start is dropped; a first line "sep=;" (or any other
// byte after "sep=", as Excel writes it) names the separator and is no
// record; a Ctrl-Z byte ends the file, as it ends a label file.  Every other
// byte is kept as it is.
#ifndef STIK_STIKMERGE_CSV_READER_H
#define STIK_STIKMERGE_CSV_READER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/byte_stream.h"

// The limits of one record.  A field is kept to 255 bytes: no label row is
// wider than 80 columns, and 255 bytes hold 80 characters of UTF-8 even
// where each takes three bytes.  The header's names are kept for its first
// 1024 fields, more than any export has (the largest address book exports
// are around 90 columns, most of them empty).  A data record keeps the
// fields the caller asks for (keep_fields), wherever they stand, and the
// others are passed over; it keeps 8 KiB of their text, which the fields of
// an address never come near; a notes field reaches the limits first, and is
// cut.  A field is cut at a byte that ends a UTF-8 character.
inline constexpr std::size_t kCsvMaxFieldBytes = 255;
inline constexpr std::size_t kCsvMaxFields = 1024;
inline constexpr std::size_t kCsvMaxRecordBytes = std::size_t{8} * 1024;
// The file is read in blocks of this size.
inline constexpr std::size_t kCsvReadBlockBytes = std::size_t{16} * 1024;

enum class CsvStatus { Record, End, Error };

enum class CsvErrorKind {
  // The file ends inside a quoted field.
  UnterminatedQuote,
  // A record has more fields than the header.
  TooManyFields,
  // The source reported an error: the file was not read to its end.
  ReadError,
  // The header line uses more than one of ",", ";" and tab.
  AmbiguousSeparator,
};

struct CsvError {
  CsvErrorKind kind = CsvErrorKind::ReadError;
  // The line the fault lies on: where the unterminated quote opened, where
  // the first field beyond the header's begins, where the read failed.
  std::uint64_t line = 0;
  // The line the record begins on.
  std::uint64_t record_line = 0;
  // The index, from 0, of the field at fault: the one whose quote is not
  // closed, the first one beyond the header's, the one being read when the
  // read failed.
  std::size_t field = 0;
};

// One record as read: the header or a data record.  Its fields are views of
// its own buffer, valid until the record is read over.
class CsvRecord {
 public:
  // The fields the record holds: for a data record as many as the header
  // has (those the file's record lacks are empty), for the header as many
  // as it names, at most kCsvMaxFields.
  std::size_t field_count() const { return count_; }
  // Field i, or an empty field for an i beyond field_count.
  std::string_view field(std::size_t i) const {
    if (i >= count_) return {};
    return {bytes_ + start_[i], length_[i]};
  }
  // True when field i lost bytes to the limits.
  bool field_cut(std::size_t i) const { return i < count_ && cut_[i] != Cut::None; }
  // True when field i lost bytes because its record's text passed
  // kCsvMaxRecordBytes, rather than its own kCsvMaxFieldBytes.
  bool field_cut_by_record(std::size_t i) const { return i < count_ && cut_[i] == Cut::ByRecord; }
  // The number of fields the file's record has, which is more than
  // field_count when fields beyond kCsvMaxFields were dropped, and
  // less when the record is short.
  std::size_t fields_read() const { return fields_read_; }
  // True when a byte of the file's record was not kept: a field was cut to
  // the limits, or a field beyond kCsvMaxFields held text.  A field
  // the caller did not ask for is passed over, not cut.
  bool cut() const { return first_cut_ != kNoField; }
  // The index of the first field that lost bytes, which lies beyond
  // field_count for a dropped field; kNoField when nothing was cut.
  static constexpr std::size_t kNoField = SIZE_MAX;
  std::size_t first_cut_field() const { return first_cut_; }
  // The line of the file the record begins on, from 1.
  std::uint64_t line() const { return line_; }

 private:
  friend class CsvReader;

  enum class Cut : std::uint8_t { None, ByField, ByRecord };

  // Whether field i, below kept, is one whose bytes are passed over.
  bool passes_over(std::size_t i) const { return wanted_ != nullptr && !wanted_[i]; }
  // Marks field i, below kept and the one being read, as cut, and leaves
  // no part of a UTF-8 character at its end.
  void cut_field(std::size_t i);
  // Empties the record for one that begins on line.
  void clear(std::uint64_t line);
  // Readies field i, if it is one the record keeps (i below kept), for its
  // bytes.
  void begin_field(std::size_t i, std::size_t kept) {
    if (i >= kept) return;
    start_[i] = static_cast<std::uint16_t>(used_);
    length_[i] = 0;
    cut_[i] = Cut::None;
  }
  // Adds byte c to field i.  A field below kept keeps what fits the limits;
  // a byte of a field from kept up to reported is lost, and counted as a
  // cut; a field beyond reported is no field of the record's at all.
  void add(std::size_t i, char c, std::size_t kept, std::size_t reported);
  // Adds the size bytes of data to field i, as add would one by one.
  void add_run(std::size_t i, const char* data, std::size_t size, std::size_t kept, std::size_t reported);

  char bytes_[kCsvMaxRecordBytes] = {};
  std::uint16_t start_[kCsvMaxFields] = {};
  std::uint16_t length_[kCsvMaxFields] = {};
  Cut cut_[kCsvMaxFields] = {};
  // The fields whose bytes are kept, marked, or nullptr for every field.
  const bool* wanted_ = nullptr;
  std::size_t count_ = 0;
  std::size_t fields_read_ = 0;
  std::size_t used_ = 0;
  bool full_ = false;  // the record's text ran out: nothing more is kept
  std::size_t first_cut_ = kNoField;
  std::uint64_t line_ = 0;
};
static_assert(kCsvMaxRecordBytes <= UINT16_MAX, "field offsets are 16-bit");

class CsvReader {
 public:
  explicit CsvReader(ByteSource& source) : source_(&source) {}
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // Reads the header, the file's first record, and settles the separator
  // from it, or takes separator as given (any byte but a quote, CR or LF).
  // Returns Record when it was read, End when the file holds no record at
  // all, or Error.  Called once, before next_record.
  CsvStatus read_header(std::optional<char> separator = std::nullopt);
  // Reads the next record.  Returns Record, End after the last, or Error for
  // a record that cannot be used; reading goes on with the next record after
  // TooManyFields, while after UnterminatedQuote or ReadError the file has
  // ended and every later call returns End.
  CsvStatus next_record();
  // After read_header: the data records keep fields alone, by their index
  // in the header, and pass over the others.  Returns false, changing
  // nothing, for an index beyond the header's names.
  bool keep_fields(std::span<const std::size_t> fields);

  const CsvRecord& header() const { return header_; }
  const CsvRecord& record() const { return record_; }
  // What went wrong, after a call that returned Error.
  const CsvError& error() const { return error_; }
  // The separator in use after read_header, or nothing when the file has a
  // single field a record.
  std::optional<char> separator() const {
    if (!has_separator_) return std::nullopt;
    return separator_;
  }

 private:
  // The next byte of the file, past a byte order mark at its start and past
  // an LF that completes a CR LF already taken; kEnd at the end or kFailed
  // when the source failed.
  static constexpr int kEnd = -1;
  static constexpr int kFailed = -2;
  int next_byte() {
    for (;;) {
      if (next_ == end_ && !fill()) return failed_ ? kFailed : kEnd;
      char c = buffer_[next_++];
      if (lf_completes_cr_) {
        lf_completes_cr_ = false;
        if (c == '\n') continue;
      }
      return static_cast<unsigned char>(c);
    }
  }
  // Refills the buffer; returns false at the end of the file or on an error.
  bool fill();
  // Ends the text at a Ctrl-Z among the bytes of the buffer from from on:
  // nothing after it is read.
  void stop_at_ctrl_z(std::size_t from);
  // The separator that a first line "sep=X" names, which is then passed
  // over; nothing when the file does not begin so.
  std::optional<char> take_separator_line();
  // Reads one record into into: the header, or a data record checked
  // against the header.
  CsvStatus read_record(CsvRecord& into, bool is_header);
  // Takes the next data record into into in one scan of the buffer, where
  // it lies whole there up to an LF and is plain: no field quoted, none
  // cut, none beyond the header's, no CR in it.  Returns false, with
  // nothing taken, for any other record, which read_record reads; most
  // records of an export are plain.
  bool take_plain_record(CsvRecord& into);
  // Passes over the empty lines before a record and returns its first byte,
  // kEnd or kFailed.
  int first_byte_of_record();
  // Reads the rest of a quoted field, whose opening quote has been taken,
  // into field of into; returns the byte after the closing quote, kEnd,
  // kFailed, or kUnterminated when the file ends inside the quotes.
  static constexpr int kUnterminated = -3;
  int read_quoted(CsvRecord& into, std::size_t field, std::size_t kept, std::size_t allowed);
  // Counts the fields of a record read to its end, last_field being the
  // index of its last, and checks them against the header's;
  // extra_line is the line the first field beyond the header's begins on,
  // or 0.
  CsvStatus finish_record(CsvRecord& into, bool is_header, std::size_t last_field, std::uint64_t extra_line);
  // True when c separates fields.  While the separator is being settled,
  // each of the candidates does, and the ones seen are marked.
  bool separates(int c) {
    if (detecting_) {
      unsigned candidate = c == ',' ? 1U : c == ';' ? 2U : c == '\t' ? 4U : 0U;
      seen_ |= candidate;
      return candidate != 0;
    }
    return has_separator_ && c == static_cast<unsigned char>(separator_);
  }
  // Takes into field of into, as read_record and read_quoted would take them
  // one by one, the bytes from next_ on in the buffer that are text of the
  // field as they stand: none of them a separator, a line break, or, in
  // quotes, a quote.
  void take_plain_run(CsvRecord& into, std::size_t field, std::size_t kept, std::size_t allowed, bool quoted);
  // Takes an unquoted field from next_ on, where its first byte stands, as
  // take_plain_run does, and the plain fields that follow it in the buffer,
  // as read_record would take them one by one.
  void take_plain_fields(CsvRecord& into, std::size_t& field, std::size_t kept, std::size_t allowed,
                         std::uint64_t& extra_line);
  // Moves on to the field after field, past a separator; extra_line is set
  // to the line the first field beyond the allowed ones begins on.
  void next_field(CsvRecord& into, std::size_t& field, std::size_t kept, std::size_t allowed,
                  std::uint64_t& extra_line) const;
  // Settles the bytes that end a plain run, once the separator is known.
  void settle_stops();
  // Counts a line break of c, which is CR or LF.
  void count_line_break(int c) {
    ++line_;
    lf_completes_cr_ = c == '\r';
  }
  // Keeps the error for error() and returns Error; after an error that
  // leaves nothing to read, every later call returns End.
  CsvStatus fail(CsvErrorKind kind, std::uint64_t line, std::uint64_t record_line, std::size_t field);

  ByteSource* source_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool started_ = false;          // the first bytes were read and a byte order mark dropped
  bool at_end_ = false;           // the source said the file has ended
  bool failed_ = false;           // the source reported an error
  bool finished_ = false;         // the file ended with an error: nothing more is read
  bool lf_completes_cr_ = false;  // the last byte taken was a CR that ended a line
  bool header_read_ = false;      // read_header returned Record
  bool detecting_ = false;        // the header is read to settle the separator
  unsigned seen_ = 0;             // the candidates the header used, one bit each
  bool has_separator_ = false;
  char separator_ = ',';
  // The bytes that end a plain run of a field, unquoted and quoted, once the
  // separator is settled.
  bool stops_[2][256] = {};
  std::uint64_t line_ = 1;
  CsvError error_;
  CsvRecord header_;
  CsvRecord record_;
  bool wanted_[kCsvMaxFields] = {};
  char buffer_[kCsvReadBlockBytes] = {};
};

#endif
