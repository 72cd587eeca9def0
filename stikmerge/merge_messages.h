// What stikmerge says when its template or its data file is at fault: a
// message of one line, said on the messages stream and in the log.
#ifndef STIKMERGE_MERGE_MESSAGES_H
#define STIKMERGE_MERGE_MESSAGES_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/text_output.h"
#include "label/run_log.h"
#include "stikmerge/csv_reader.h"
#include "stikmerge/label_template.h"

namespace stikmerge {

// A message of one line, built in a buffer of its own from names, numbers
// and words; what does not fit is left off.
class Message {
 public:
  Message& operator<<(std::string_view text);
  Message& operator<<(std::uint64_t number);
  std::string_view text() const { return {text_, size_}; }

 private:
  char text_[512] = {};
  std::size_t size_ = 0;
};

// Where a template is at fault, and how; a field the header lacks is told
// with the names the header has.
Message template_fault(const char* template_name, const char* data_name, const TemplateFault& fault,
                       const CsvRecord& header);
// Where the data file is at fault, and how; fields are counted from 1.
Message data_fault(const char* data_name, const CsvError& error);

// A copies field (-Q) that the header of the data file does not name.
Message copies_field_unknown(std::string_view name, const char* data_name);
// A record, beginning on line of the data file, whose copies field name
// holds no number of copies.
Message copies_fault(const char* data_name, std::uint64_t line, std::string_view name);

// Says what stopped the run, on messages and in log.
void report(TextOutput& messages, RunLog& log, const Message& message);

}  // namespace stikmerge

#endif
