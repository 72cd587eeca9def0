#include "stikmerge/merge_labels.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "common/code_page.h"
#include "label/limits.h"
#include "label/list_printer.h"
#include "stikmerge/csv_reader.h"
#include "stikmerge/data_file.h"
#include "stikmerge/label_template.h"
#include "stikmerge/template_fields.h"

namespace stikmerge {

namespace {

// A message of one line, built in a buffer of its own from names, numbers
// and words; what does not fit is left off.
class Message {
 public:
  Message& operator<<(std::string_view text) {
    std::size_t room = sizeof text_ - size_;
    std::size_t taken = text.size() < room ? text.size() : room;
    std::memcpy(text_ + size_, text.data(), taken);
    size_ += taken;
    return *this;
  }
  Message& operator<<(std::uint64_t number) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, number);
    return *this << std::string_view(digits, static_cast<std::size_t>(result.ptr - digits));
  }
  std::string_view text() const { return {text_, size_}; }

 private:
  char text_[512] = {};
  std::size_t size_ = 0;
};

// Says what stopped the run, on the messages and in the log.
void report(LabelRun& run, TextOutput& messages, const Message& message) {
  messages.put(message.text());
  messages.put("\n");
  run.log().log_fault(message.text());
}

// Where a template is at fault, and how.
Message template_fault(const char* template_name, const char* data_name, const TemplateFault& fault) {
  Message message;
  message << " " << template_name;
  if (fault.no_label) return message << " holds no label";
  message << " line " << fault.line << ": ";
  if (fault.too_many_rows) return message << "more rows than a template can hold";
  switch (fault.error.kind) {
    case TemplateErrorKind::UnclosedBrace:
      return message << "a { that no } closes";
    case TemplateErrorKind::EmptyName:
      return message << "a field with no name";
    case TemplateErrorKind::StrayCloseBrace:
      return message << "a } that closes no field (write }} for a brace)";
    case TemplateErrorKind::TooLong:
      return message << "a row too long for a template";
    case TemplateErrorKind::UnknownField:
      return message << "no field {" << fault.error.name << "} in " << data_name;
    case TemplateErrorKind::None:
      break;
  }
  return message << "a fault";
}

// Where the data file is at fault, and how; fields are counted from 1.
Message data_fault(const char* data_name, const CsvError& error) {
  Message message;
  if (error.kind == CsvErrorKind::ReadError) return message << " Cannot read " << data_name;
  message << " " << data_name << " line " << error.line << ": ";
  switch (error.kind) {
    case CsvErrorKind::UnterminatedQuote:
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

// The longest filled row kept, in characters, as a label file's line keeps
// them; in UTF-8 a character takes up to four bytes.
constexpr std::size_t kRowCharacters = LINE_BUFFER_SIZE - 1;
constexpr std::size_t kRowBytes = 4 * kRowCharacters;

// Fills the template's rows from record into image, dropping the rows left
// empty, and logs the fields the record had to cut.  page, when not nullptr,
// is the code page the filled rows are converted to.
void fill_label(LabelImage& image, RunLog& log, const LabelTemplate& label_template, const CsvRecord& record,
                const CodePage* page) {
  image.clear_label();
  if (record.cut()) log_cut_fields(log, label_template.rows(), record);
  int row = 0;
  for (const TemplateLine& line : label_template.rows()) {
    // The text, after the quote of a verbatim row, and its newline.
    char filled[1 + kRowBytes + 1];
    filled[0] = '"';
    FilledRow text = line.row.fill(record, std::span<char>(filled + 1, page != nullptr ? kRowBytes : kRowCharacters));
    if (text.dropped) continue;
    std::size_t size = text.text.size();
    bool longer = text.cut;
    ConversionMark marks[kRowCharacters];
    std::size_t marked = 0;
    char converted[1 + kRowCharacters + 1];
    char* row_text = filled;
    if (page != nullptr) {
      converted[0] = '"';
      Conversion done = convert_to_code_page(*page, text.text,
                                             std::span<char>(converted + 1, kRowCharacters), std::span(marks));
      size = done.produced;
      marked = done.marked;
      longer = longer || done.consumed < text.text.size();
      row_text = converted;
      // The marks stand by their place in the row's text, the quote of a
      // verbatim row included.
      if (line.verbatim) {
        for (std::size_t i = 0; i < marked; ++i) ++marks[i].position;
      }
    }
    row_text[1 + size] = '\n';
    LabelLine label_line{line.verbatim ? row_text : row_text + 1,
                         size + 1 + (line.verbatim ? 1 : 0),
                         line.verbatim,
                         longer,
                         std::span<const ConversionMark>(marks, marked),
                         0,
                         text.text,
                         record.line()};
    if (!image.store_line(row, label_line)) return;
    ++row;
  }
}

}  // namespace

int merge_labels(LabelRun& run, const CommandLine& command, const Streams& streams) {
  const Options& options = command.options;
  const LabelSettings& settings = options.label;
  const char* template_name = command.names[0];
  const CodePage* page = find_code_page(options.code_page);
  const CodePage* input_page = find_code_page(options.input_code_page);
  const LabelRun::Plan plan{template_name, RUN_LOG_NAME, LabelRun::Reading::EveryLabel,
                            page,          command.names[1], input_page};
  if (!run.begin(streams.messages, settings, plan)) return kStatusNotRun;
  DataFile data_file(*run.data(), command.names[1], input_page);
  const char* data_name = data_file.name();
  data_file.log_looks_like_utf8(run.log(), page == nullptr);
  if (options.was_given(OptionField::FirstLabel)) run.log().log_first_label(options.first_label);

  // The template is the template file's first label, read by the rules of
  // a label file; the header of the data file names its fields.
  LabelTemplate label_template;
  LabelReader template_reader(label_template);
  template_reader.attach(run.lines());
  template_reader.read_label();
  if (run.read_failed(streams.messages)) {
    run.close_label_file();
    return run.end(streams.labels, 0);
  }
  // Converted to the printer's page, a file in any other than UTF-8 would
  // print wrong from its first letter beyond ASCII: it is refused first.
  std::string_view refusal = data_file.refusal(page != nullptr && input_page == nullptr);
  CsvReader data(data_file.text());
  CsvStatus header = data.read_header();
  bool fault = true;
  if (!refusal.empty()) {
    Message message;
    message << refusal;
    report(run, streams.messages, message);
  } else if (header == CsvStatus::Error) {
    report(run, streams.messages, data_fault(data_name, data.error()));
  } else if (header == CsvStatus::End) {
    Message message;
    message << " " << data_name << " holds no header";
    report(run, streams.messages, message);
  } else if (!label_template.resolve(data.header())) {
    report(run, streams.messages, template_fault(template_name, data_name, label_template.fault()));
  } else {
    keep_template_fields(data, label_template.rows());
    fault = false;
  }
  if (fault) {
    run.close_label_file();
    // A log that was lost as well says so in the status.
    int status = run.end(streams.labels, 0);
    return status == kStatusDone ? kStatusNotRun : status;
  }

  // A label a record, each filled and printed before the next record is
  // read, so that memory stays the same whatever the length of the data.
  // The records before the first label are passed over.  A fault in a record
  // stops the run there, with the labels before it printed and the log
  // naming it.
  ListPrinter printer(streams.labels, run.log());
  printer.start(options);
  long long number = 0;  // the records read, or passed over, so far
  long long stopped_at = 0;
  while (!printer.lost()) {
    CsvStatus status = data.next_record();
    if (status == CsvStatus::End) break;
    long long next = number + 1;
    if (status == CsvStatus::Error) {
      // A record passed over that has more fields than the header is no
      // fault of the labels printed; a file that cannot be read on is.
      if (data.error().kind == CsvErrorKind::TooManyFields && !printer.wanted(next)) {
        number = next;
        continue;
      }
      report(run, streams.messages, data_fault(data_name, data.error()));
      stopped_at = next;
      break;
    }
    number = next;
    if (!printer.wanted(number)) continue;
    run.log().begin_label(number, data.record().line());
    fill_label(run.image(), run.log(), label_template, data.record(), page);
    printer.print(run.image(), number);
  }
  ListPrinter::End end = printer.finish(stopped_at);
  run.close_label_file();
  int status = run.end(streams.labels, end.printed, end.resume);
  return stopped_at > 0 && status == kStatusDone ? kStatusNotRun : status;
}

}  // namespace stikmerge
