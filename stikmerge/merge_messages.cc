/*
 * Words the faults that stop a run and sends them out. A function for each kind of fault starts an
 * empty Message, appends words, names and numbers with <<, and returns it by value, so the result
 * holds its own copy of the names. report then gives that text to both the messages stream and the
 * log.
 */
#include "stikmerge/merge_messages.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace stikmerge {

// Copies the smaller of the text and the room left, so size_ never passes 512: with 510 bytes
// held, a text of 5 adds 2 and later ones add nothing.
Message& Message::operator<<(std::string_view text) {
  std::size_t room = sizeof text_ - size_;
  std::size_t taken = text.size() < room ? text.size() : room;
  std::memcpy(text_ + size_, text.data(), taken);
  size_ += taken;
  return *this;
}

Message& Message::operator<<(std::uint64_t number) {
  // The largest 64-bit number has 20 digits, so to_chars has room here and its error code needs no
  // test.
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  return *this << std::string_view(digits, static_cast<std::size_t>(result.ptr - digits));
}

Message template_fault(const char* template_name, const char* data_name, const TemplateFault& fault,
                       const CsvRecord& header) {
  Message message;
  message << " " << template_name;
  // These two faults belong to the template as a whole, so they return before a line number is
  // written.
  if (fault.no_label) return message << " holds no label";
  if (fault.no_field) return message << " names no field: give the CSV file's header names in braces";
  message << " line " << fault.line << ": ";
  if (fault.too_many_rows) return message << "more rows than a template can hold";
  if (fault.second_label) return message << "a second label (a template is one label)";
  switch (fault.error.kind) {
    case TemplateErrorKind::UnclosedBrace:
      return message << "a { that no } closes";
    case TemplateErrorKind::EmptyName:
      return message << "a field with no name";
    case TemplateErrorKind::StrayCloseBrace:
      return message << "a } that closes no field (write }} for a brace)";
    case TemplateErrorKind::TooLong:
      return message << "a row too long for a template";
    case TemplateErrorKind::UnknownField: {
      message << "no field {" << fault.error.name << "} in " << data_name << "; the header names: ";
      // A header with many names may run past the buffer; the list then stops short.
      for (std::size_t i = 0; i < header.field_count(); ++i) message << (i > 0 ? ", " : "") << header.field(i);
      return message;
    }
    case TemplateErrorKind::None:
      break;
  }
  return message << "a fault";
}

Message data_fault(const char* data_name, const CsvError& error) {
  Message message;
  // Taken before the switch because this message gives no line number.
  if (error.kind == CsvErrorKind::ReadError) return message << kCannotRead << data_name;
  message << " " << data_name << " line " << error.line << ": ";
  switch (error.kind) {
    case CsvErrorKind::UnterminatedQuote:
      // error.field counts from 0, so the first field is told as field 1.
      return message << "the quote that opens field " << std::uint64_t{error.field + 1} << " is never closed";
    case CsvErrorKind::TooManyFields:
      return message << "the record of line " << error.record_line << " has more fields than the header";
    case CsvErrorKind::AmbiguousSeparator:
      return message << "the header is separated by more than one of , ; and tab";
    case CsvErrorKind::ReadError:
      break;
  }
  return message << "a fault";
}

Message copies_field_unknown(std::string_view name, const char* data_name) {
  return Message{} << " -Q" << name << ": no field {" << name << "} in " << data_name;
}

Message copies_fault(const char* data_name, std::uint64_t line, std::string_view name) {
  // INT16_MAX is also the limit that record_copies tests against.
  return Message{} << " " << data_name << " line " << line << ": {" << name << "} is not a number of copies from 0 to "
                   << std::uint64_t{INT16_MAX};
}

void report(TextOutput& messages, RunLog& log, const Message& message) {
  messages.put(message.text());
  // Only the stream gets the line end; the log is handed the bare text.
  messages.put("\n");
  log.log_fault(message.text());
}

}  // namespace stikmerge
