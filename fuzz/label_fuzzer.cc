// Feeds arbitrary label files, with settings of any 16-bit value, through the
// reader, the code page's stage, the image and the printer, all in memory,
// then prints the label again several across, reads every label of a file
// read whole with and without the list printers' quick way, and checks
// what must always hold besides memory safety: every row fits its buffer,
// the output is as many identical copies as were printed, and the run log is a
// sequence of whole entries.
//
// Input: eight bytes of settings (lines, columns, blanks, label_count, each
// little-endian), one byte that sets how many bytes each read of the file
// returns and how the file is read (as stikrep reads it, long lines in
// pieces; as the list printers do, long lines whole; or whole and converted
// from UTF-8 to one of the code pages), then the label file.  Read whole or
// converted, the log's entries are checked where they begin and end only.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/code_page.h"
#include "common/label_settings.h"
#include "common/text_input.h"
#include "common/text_output.h"
#include "label/code_page_rows.h"
#include "label/label_geometry.h"
#include "label/label_image.h"
#include "label/label_printer.h"
#include "label/label_reader.h"
#include "label/plain_rows.h"
#include "label/run_log.h"
#include "tests/support/memory_streams.h"
#include "tests/support/texts.h"

namespace {

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Compares what is printed, as it comes, with copies of one expected copy,
// so that any number of copies can be checked without keeping them.  The
// output stream writes a block of whole copies again and again from the same
// buffer: a write of the same bytes from the same place, at the same point
// in a copy, as the one checked just before is counted without a second
// comparison, which keeps a run of 32767 large copies cheap.
class CopyCheckingSink final : public ByteSink {
 public:
  std::size_t write(const char* data, std::size_t size) override {
    check(!copy.empty() || size == 0, "output from a copy that should be empty");
    if (data == last_data_ && size == last_size_ && offset == last_offset_) {
      offset = (offset + size) % copy.size();
      total += size;
      return size;
    }
    last_data_ = data;
    last_size_ = size;
    last_offset_ = offset;
    for (std::size_t i = 0; i < size;) {
      std::size_t in_copy = copy.size() - offset;
      std::size_t n = size - i < in_copy ? size - i : in_copy;
      check(std::memcmp(data + i, copy.data() + offset, n) == 0, "copies differ");
      i += n;
      offset = (offset + n) % copy.size();
      total += n;
    }
    return size;
  }
  bool close() override { return true; }
  // Readies the sink for the next input.
  void reset() {
    copy.clear();
    offset = 0;
    total = 0;
    last_data_ = nullptr;
    last_size_ = 0;
    last_offset_ = 0;
  }

  std::string copy;
  std::size_t offset = 0;
  std::uint64_t total = 0;

 private:
  const char* last_data_ = nullptr;
  std::size_t last_size_ = 0;
  std::size_t last_offset_ = 0;
};

std::int16_t take16(const std::uint8_t* data) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(data[0] | (data[1] << 8)));
}

// True when log[from, to) is a run of truncation entries.  The text of each
// is a line before its cut: 1 to 199 characters of any byte but a carriage
// return (the reader drops them), with a newline only at its end.  A text
// without a newline lets the next entry begin at once, so where one entry
// ends is not always plain; any consistent reading is accepted.
bool truncations_only(const std::string& log, std::size_t from, std::size_t to) {
  const std::string& heading = kTruncationHeading;
  std::vector<bool> reach(to - from + 1, false);
  reach[0] = true;
  for (std::size_t p = from; p < to; ++p) {
    if (!reach[p - from]) continue;
    if (log.compare(p, heading.size(), heading) != 0) continue;
    std::size_t text = p + heading.size();
    for (std::size_t q = text, chars = 0; q < to && chars < 199; ++q, ++chars) {
      char c = log[q];
      if (c == '\n') break;
      if (c == '\r') {
        if (q + 1 < to && log[q + 1] == '\n') reach[q + 2 - from] = true;
        break;
      }
      reach[q + 1 - from] = true;
    }
  }
  return reach[to - from];
}

// Prints the label laid out in image again, across of them side by side
// with gap columns between as the fuzzer's input chooses, with any
// geometry: the printer holds what it is given to its buffers, and every
// output line is as wide as the labels and gaps across can make it.
void print_across(LabelPrinter& printer, const LabelImage& image, const LabelSettings& settings, std::size_t chunk) {
  static std::optional<MemorySink> sink;
  static std::optional<TextOutput> out;
  static std::optional<MemorySink> log_sink;
  static std::optional<TextOutput> log_out;
  static std::optional<RunLog> log;
  if (!out) {
    sink.emplace();
    out.emplace(*sink);
    log_sink.emplace();
    log_out.emplace(*log_sink);
    log.emplace(*log_out);
  }
  sink->bytes.clear();
  int across = 1 + static_cast<int>(chunk % 10);
  std::size_t gap = chunk % 7;
  printer.start(*out, &*log, StockLayout{held_geometry(settings), across, gap});
  auto copies = static_cast<std::int16_t>(settings.label_count > 0 ? settings.label_count % 17 : 0);
  printer.print(image.rows(), image.label_empty(), copies, 2);
  printer.finish(0);
  check(out->finish(), "a write to memory failed");
  std::size_t line_start = 0;
  const std::string& bytes = sink->bytes;
  for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
    check(at - line_start <= kMaxLineWidth + ROW_CAPACITY, "a line of labels across too wide");
    line_start = at + 1;
  }
  log_out->finish();
  log_sink->bytes.clear();
}

// One way of reading every label of a file read whole: the reader and its
// stages (the code page's, where there is a page, and the image) with a log
// of their own, the file served chunk bytes a read; and with quick, the
// quick way tried first for each label, as a list printer tries it.
struct ListReading {
  ListReading(const std::string& file, std::size_t chunk, const LabelSettings& settings, const CodePage* page,
              bool quick_way)
      : source(file, chunk), log(log_out), image(log), quick(quick_way) {
    input.attach(source, TextInput::LongLines::Whole);
    log.use_code_page(page);
    image.set_geometry(held_geometry(settings));
    plain_rows.attach(held_geometry(settings), page);
    if (page != nullptr) {
      converted.attach(*page, image);
      reader.attach(input, LabelReader::Text{page, false}, converted);
    } else {
      reader.attach(input, LabelReader::Text{nullptr, false}, image);
    }
  }
  // The rows of the next label as they are laid out, blanks and all, or
  // nothing at the end.
  std::optional<std::vector<std::string>> next() {
    std::span<const LaidRow> rows = quick ? take_plain_label(reader, plain, plain_rows) : std::span<const LaidRow>();
    if (rows.empty()) {
      if (!reader.read_label()) return std::nullopt;
      rows = image.rows();
    }
    std::vector<std::string> laid;
    for (const LaidRow& row : rows) {
      laid.push_back(std::string(row.indent, ' ') + std::string(row.text) + (row.ends_line ? "\n" : ""));
    }
    return laid;
  }
  std::string logged() {
    log_out.flush();
    return log_sink.bytes;
  }

  MemorySource source;
  TextInput input;
  MemorySink log_sink;
  TextOutput log_out{log_sink};
  RunLog log;
  LabelImage image;
  CodePageRows converted;
  LabelReader reader;
  PlainRows plain_rows;
  LabelReader::PlainLabel plain;
  bool quick;
};

// The labels of a file read whole come out the same whether each is tried
// the quick way first or not, and so does what is logged of them: the
// quick way takes only labels the stages would lay out as they stand.
void check_quick_way(const std::string& file, std::size_t chunk, const LabelSettings& settings, const CodePage* page) {
  static std::optional<ListReading> quick;
  static std::optional<ListReading> usual;
  quick.emplace(file, chunk * 64, settings, page, true);
  usual.emplace(file, chunk, settings, page, false);
  for (int label = 0; label < 64; ++label) {
    std::optional<std::vector<std::string>> a = quick->next();
    std::optional<std::vector<std::string>> b = usual->next();
    check(a == b, "a label read the quick way differs");
    if (!a) break;
  }
  check(quick->logged() == usual->logged(), "the quick way logs otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  LabelSettings settings{take16(data), take16(data + 2), take16(data + 4), take16(data + 6)};
  std::size_t chunk = 1 + data[8] % 97;
  // 0: in pieces; 1: whole; 2: whole and converted.
  int reading = data[8] / 97;
  const CodePage* page = reading == 2 ? find_code_page(code_page_numbers()[data[8] % 6]) : nullptr;
  std::string file(reinterpret_cast<const char*>(data + 9), size - 9);

  // The streams and the image are large; they are made once, in static
  // storage.  The output streams, empty again once finished, serve every
  // input; the rest is made anew in place for each, so that an input costs
  // what the program does with it rather than the clearing of buffers.
  static std::optional<MemorySource> source;
  static std::optional<TextInput> input;
  static std::optional<CodePageRows> converted;
  static std::optional<LabelPrinter> printer;
  static std::optional<LabelReader> reader;
  static std::optional<CopyCheckingSink> out_sink;
  static std::optional<MemorySink> log_sink;
  static std::optional<TextOutput> out;
  static std::optional<TextOutput> log_out;
  static std::optional<RunLog> log;
  static std::optional<LabelImage> image;
  source.emplace(file, chunk);
  input.emplace();
  input->attach(*source, reading == 0 ? TextInput::LongLines::InPieces : TextInput::LongLines::Whole);
  if (!out) {
    out_sink.emplace();
    log_sink.emplace();
    out.emplace(*out_sink);
    log_out.emplace(*log_sink);
    log.emplace(*log_out);
  }
  out_sink->reset();
  log_sink->bytes.clear();
  log->use_code_page(page);
  image.emplace(*log);
  image->set_geometry(held_geometry(settings));
  reader.emplace();
  printer.emplace();
  printer->start(*out, &*log, StockLayout{held_geometry(settings)});
  if (page != nullptr) {
    converted.emplace();
    converted->attach(*page, *image);
    reader->attach(*input, LabelReader::Text{page, false}, *converted);
  } else {
    reader->attach(*input, LabelReader::Text{nullptr, false}, *image);
  }

  log->log_parameters(settings);
  reader->read_label();

  // Every row in use fits its buffer: at most 81 characters, a newline only
  // at the end.
  std::string copy;
  std::vector<std::string> rows;
  for (const LaidRow& laid : image->rows()) {
    std::string row(laid.text);
    if (laid.ends_line) row += '\n';
    check(row.size() < ROW_CAPACITY, "row longer than its buffer");
    std::size_t newline = row.find('\n');
    check(newline == std::string_view::npos || newline == row.size() - 1, "newline inside a row");
    copy.append(row);
    rows.push_back(row);
  }
  if (settings.blanks > 0) copy.append(static_cast<std::size_t>(settings.blanks), '\n');
  out_sink->copy = crlf(copy);

  // The rows of the lines-exceeded entry, should there be one, are the rows
  // as they stand now: nothing is stored after the first extra line.
  std::string exceeded = lines_exceeded_entry(rows);

  bool empty = image->label_empty();
  int printed = printer->print(image->rows(), empty, settings.label_count, 2);
  log->log_labels_printed(printed);
  check(out->finish() && log_out->finish(), "a write to memory failed");
  check(printer->finish(LabelPrinter::kLoneLabel).printed == printed && printer->copies_out() == printed, "printer's count");

  int expected_count = empty || settings.label_count < 0 ? 0 : settings.label_count;
  check(printed == expected_count, "wrong count of labels printed");
  check(out_sink->total == static_cast<std::uint64_t>(expected_count) * out_sink->copy.size(),
        "output is not a whole number of copies");

  const std::string& text = log_sink->bytes;
  std::string head = parameters_entry(settings.lines, settings.columns, settings.blanks);
  // The empty-label entries, one for each copy asked for, come before the
  // count entry; they are checked where they stand rather than built.
  std::size_t empty_entries = empty && settings.label_count > 0 ? static_cast<std::size_t>(settings.label_count) : 0;
  std::string tail = printed_entry(printed);
  check(text.size() >= head.size() + tail.size() + empty_entries * kEmptyLabelEntry.size(), "log too short");
  check(text.compare(text.size() - tail.size(), tail.size(), tail) == 0, "count entry");
  for (std::size_t i = 0; i < empty_entries; ++i) {
    std::size_t at = text.size() - tail.size() - (i + 1) * kEmptyLabelEntry.size();
    check(text.compare(at, kEmptyLabelEntry.size(), kEmptyLabelEntry) == 0, "empty-label entries");
  }
  check(text.compare(0, head.size(), head) == 0, "parameter entry");
  std::size_t middle_end = text.size() - tail.size() - empty_entries * kEmptyLabelEntry.size();
  if (reading != 0) {
    print_across(*printer, *image, settings, chunk);
    check_quick_way(file, chunk, settings, page);
    return 0;
  }
  bool whole = truncations_only(text, head.size(), middle_end);
  if (!whole && middle_end >= head.size() + exceeded.size() &&
      text.compare(middle_end - exceeded.size(), exceeded.size(), exceeded) == 0) {
    whole = truncations_only(text, head.size(), middle_end - exceeded.size());
  }
  check(whole, "log entries are not whole");
  return 0;
}
