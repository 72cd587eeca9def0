/*
 * Works out which CSV fields a template uses, and notes in the log those that a record cut. Both
 * functions walk the rows in order and take each field's header index from the row, so the rows
 * must have been resolved against the header first. The first hands the reader one list of
 * distinct indices; the second looks at a single record.
 */
#include "stikmerge/template_fields.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace stikmerge {

namespace {

// A note of one line, built in a buffer of its own; what does not fit is
// left off.
class Note {
 public:
  Note& operator<<(std::string_view text) {
    std::size_t room = sizeof text_ - size_;
    // Bounding the copy by the room left keeps size_ within text_.
    std::size_t taken = text.size() < room ? text.size() : room;
    std::memcpy(text_ + size_, text.data(), taken);
    size_ += taken;
    return *this;
  }
  Note& operator<<(std::uint64_t number) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, number);
    return *this << std::string_view(digits, static_cast<std::size_t>(result.ptr - digits));
  }
  std::string_view text() const { return {text_, size_}; }

 private:
  char text_[512] = {};
  std::size_t size_ = 0;
};

}  // namespace

void keep_template_fields(CsvReader& data, std::span<const TemplateLine> rows, std::size_t also) {
  // The fields named, each once: no more than the header has names.
  std::size_t fields[kCsvMaxFields];
  std::size_t count = 0;
  // Put in first, so that a row naming the same field finds it already listed: also 0 with rows
  // naming 2, 0, 2 gives 0, 2.
  if (also != SIZE_MAX) fields[count++] = also;
  for (const TemplateLine& line : rows) {
    for (std::size_t k = 0; k < line.row.field_count(); ++k) {
      std::size_t field = line.row.field_index(k);
      // The count is tested first, so the array is never written past its end.
      if (count == kCsvMaxFields || std::find(fields, fields + count, field) != fields + count) continue;
      fields[count++] = field;
    }
  }
  data.keep_fields(std::span<const std::size_t>(fields, count));
}

void log_cut_fields(RunLog& log, std::span<const TemplateLine> rows, const CsvRecord& record) {
  // Marked by header index, so two rows that name one field give one note, under the name the
  // first row uses. The marks start afresh with each call.
  bool noted[kCsvMaxFields] = {};
  for (const TemplateLine& line : rows) {
    for (std::size_t k = 0; k < line.row.field_count(); ++k) {
      std::size_t field = line.row.field_index(k);
      // The range test must come first, since field indexes noted.
      if (field >= kCsvMaxFields || noted[field] || !record.field_cut(field)) continue;
      noted[field] = true;
      Note note;
      note << " Field {" << line.row.field_name(k) << "} cut to " << std::uint64_t{record.field(field).size()}
           << " bytes";
      if (record.field_cut_by_record(field)) {
        note << ": its record passes the " << std::uint64_t{kCsvMaxRecordBytes} << " bytes a record keeps";
      }
      log.log_field_cut(note.text());
    }
  }
}

}  // namespace stikmerge
