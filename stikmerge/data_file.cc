#include "stikmerge/data_file.h"

#include "common/file_io.h"

namespace stikmerge {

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

}  // namespace stikmerge
