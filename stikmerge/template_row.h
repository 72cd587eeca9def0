// One row of a label template: literal text with fields of the data file
// written into it by name, "{City}, {State} {Zip}".  A row is parsed once,
// its names are matched to the header's fields once, and then it is filled
// from each record.
//
// A field is a name between braces; "{{" and "}}" stand for a brace of
// text.  A name matches a header field without regard to ASCII case and to
// the blanks (spaces and tabs) around either, so "{ city }" finds a header
// cell "City " that a spreadsheet user never saw the space of; bytes from
// 0x80 up are compared as they are.  The first of two header fields with the
// same name is the one used.
//
// Filled text is the row's text and the fields' bytes as they are: nothing
// in a field has a meaning of its own.  A row is dropped when it has fields,
// every one of them is empty or blanks alone, and its own text is nothing
// but blanks and the punctuation that separates parts of an address line
// (",", ";", "/" and "-"), so that an empty company field leaves no blank
// row and an empty city no lone ", ".  Any other character of its own keeps
// a row: "Tel: {Phone}" says something even with no number.  A row without
// fields is never dropped.
//
// "{#}" is the label's number in the list, the number -F takes, whatever
// the header holds, and "{#5}" the same with zeros before it to make five
// digits: the stock then says where to take a list up again.  A number is
// never empty, so a row with one is never dropped.
#ifndef STIK_STIKMERGE_TEMPLATE_ROW_H
#define STIK_STIKMERGE_TEMPLATE_ROW_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "stikmerge/csv_reader.h"

enum class TemplateErrorKind {
  None,
  // A "{" with no "}" before the row ends or the next "{".
  UnclosedBrace,
  // "{}" or braces around blanks alone.
  EmptyName,
  // A "}" that is not doubled and closes no field.
  StrayCloseBrace,
  // The row is longer than TemplateRow::kMaxBytes.
  TooLong,
  // A name that the header does not have.
  UnknownField,
};

struct TemplateError {
  TemplateErrorKind kind = TemplateErrorKind::None;
  // Where in the row, in bytes from 0: the "{" of the field, the stray "}",
  // or kMaxBytes for a row too long.
  std::size_t position = 0;
  // The name, without the blanks around it, for UnknownField; a view of the
  // template row's own copy.
  std::string_view name;

  bool ok() const { return kind == TemplateErrorKind::None; }
};

struct FilledRow {
  std::string_view text;  // a view of the buffer filled, or of the record
  bool cut = false;       // the text did not fit the buffer and was cut
  bool dropped = false;   // the row is to be left off the label
};

class TemplateRow {
 public:
  // The longest row, in bytes: a field's most, and more than a label's row
  // can show.
  static constexpr std::size_t kMaxBytes = 255;

  // Parses row, its text without the line end.  On an error the row is
  // empty.
  TemplateError parse(std::string_view row);
  // Finds each field's name among the header's fields.  Needed before fill.
  TemplateError resolve(const CsvRecord& header);
  // Fills the row from record, the list's label numbered label, into out
  // and returns the text there, or where the row is one field alone and
  // fits, the field in record.  Text that does not fit is cut, at a byte
  // boundary that leaves no UTF-8 sequence in part at the end.
  FilledRow fill(const CsvRecord& record, long long label, std::span<char> out) const;

  // The fields of the record's that the row names, the label's number aside.
  std::size_t field_count() const { return field_count_; }
  // The name of the row's field k, in the order they are written, and the
  // index in the header that resolve found for it.
  std::string_view field_name(std::size_t k) const;
  std::size_t field_index(std::size_t k) const;

 private:
  struct Part {
    std::uint16_t offset = 0;  // the literal text or name, in text_
    std::uint16_t length = 0;  // its length, or the digits a number is padded to
    std::uint16_t position = 0;  // where the field stands in the row
    std::uint16_t field = 0;     // the header index of a field
    bool is_field = false;
    bool is_number = false;  // the label's number
  };
  // Whether the row is left off the label, where fields_empty tells
  // whether every field it was filled with is blank.
  bool dropped_when(bool fields_empty) const;
  // The part that is field k.
  const Part* field_part(std::size_t k) const;
  // Adds c to the literal text of the row.
  void add_literal(char c);
  TemplateError reject(TemplateErrorKind kind, std::size_t position);

  // Each part takes at least one byte of the row, and each byte of text_
  // comes from one, so neither can hold more than the row has.
  char text_[kMaxBytes] = {};
  Part parts_[kMaxBytes] = {};
  std::size_t text_size_ = 0;
  std::size_t part_count_ = 0;
  std::size_t field_count_ = 0;
  bool text_separates_only_ = true;  // the literal text is blanks and separating punctuation
  bool has_number_ = false;          // the row holds the label's number
};
static_assert(TemplateRow::kMaxBytes <= UINT16_MAX && kCsvMaxFields <= UINT16_MAX, "parts are 16-bit");

#endif
