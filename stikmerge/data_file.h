// stikmerge's data file as the CSV reader reads it: the file named on the
// command line, or standard input for "-", through the decoding stage, so
// that a spreadsheet's UTF-16 or the code page it was saved in is read as
// UTF-8; with a name for the messages and the log.
#ifndef STIKMERGE_DATA_FILE_H
#define STIKMERGE_DATA_FILE_H

#include <string_view>

#include "common/byte_stream.h"
#include "common/code_page.h"
#include "common/input_decoding.h"
#include "label/run_log.h"

namespace stikmerge {

class DataFile {
 public:
  // What a file to be converted to a printer's code page, read as UTF-8,
  // was found to be.
  enum class Check : std::uint8_t { Utf8, NotUtf8, ReadError };

  // Reads file, given on the command line as name, in input_page (-I), or
  // as UTF-8 (or UTF-16 by its byte order mark) for nullptr.
  DataFile(ByteSource& file, const char* name, const CodePage* input_page);
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // The file as messages and the log name it: "standard input" for "-".
  const char* name() const { return name_; }
  // The text of the file, in UTF-8 but for bytes that are not.
  ByteSource& text() { return decoding_; }
  // Whether the text plainly is UTF-8, by the look of its start.
  bool looks_like_utf8() { return plainly_utf8(decoding_.ahead()); }
  // Tells the log that the text looks like UTF-8 when it does and is
  // printed as it stands (as_it_stands: no printer's code page).
  void log_looks_like_utf8(RunLog& log, bool as_it_stands) {
    if (as_it_stands && looks_like_utf8()) log.log_data_looks_like_utf8();
  }
  // Whether every byte of the text is UTF-8, read to its end and back, so
  // that a file in a code page is refused before any label is printed.  Of
  // a file that cannot be read twice (a pipe) only what was read ahead, a
  // block of its start, is looked at; a byte that is not UTF-8 after it is
  // printed as "?", as in a label file.
  Check check_utf8();
  // Before the labels of a run whose text is converted to a printer's code
  // page and read as UTF-8 (converted_from_utf8): why the file cannot be
  // read so, as the message that says it, or an empty text when it can.
  std::string_view refusal(bool converted_from_utf8);

 private:
  InputDecoding decoding_;
  const char* name_;
  char message_[512] = {};
};

}  // namespace stikmerge

#endif
