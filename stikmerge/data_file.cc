/*
 * Puts the decoding stage in front of the data file and turns its UTF-8 check into a verdict, then
 * into a message built in the object's own buffer.
 */
#include "stikmerge/data_file.h"

#include <cstdio>

#include "common/file_io.h"

namespace stikmerge {

// Only the pointer is kept, so name must outlive this object.
DataFile::DataFile(ByteSource& file, const char* name, const CodePage* input_page)
    : name_(names_standard_input(name) ? "standard input" : name) {
  decoding_.attach(file, input_page);
}

DataFile::Check DataFile::check_utf8() {
  switch (decoding_.check_utf8()) {
    case InputDecoding::Utf8Check::NotUtf8:
      return Check::NotUtf8;
    case InputDecoding::Utf8Check::ReadError:
      return Check::ReadError;
    case InputDecoding::Utf8Check::NotChecked:
      // What has been read ahead of a pipe is all that can be looked at
      // before the labels.
      return utf8_so_far(decoding_.ahead()) ? Check::Utf8 : Check::NotUtf8;
    case InputDecoding::Utf8Check::Valid:
      break;
  }
  return Check::Utf8;
}

std::string_view DataFile::refusal(bool converted_from_utf8) {
  // Returning here first spares the file the check's reading.
  if (!converted_from_utf8) return {};
  Check check = check_utf8();
  if (check == Check::Utf8) return {};
  const char* format = check == Check::ReadError
                           ? " Cannot read %s"
                           : " %s is not UTF-8: give -I# with the code page it was saved in (-I1252 for most "
                             "Windows spreadsheets)";
  int length = std::snprintf(message_, sizeof message_, format, name_);
  std::size_t kept = length < 0 ? 0 : static_cast<std::size_t>(length);
  // snprintf returns the length the whole message needed, so a long name can give 600 where 511
  // bytes were stored; the view is cut to those, and the next refusal overwrites them.
  return {message_, kept < sizeof message_ ? kept : sizeof message_ - 1};
}

}  // namespace stikmerge
