#include "stikmerge/csv_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/memory_streams.h"

namespace {

using Events = std::vector<std::string>;

const char* kind_name(CsvErrorKind kind) {
  switch (kind) {
    case CsvErrorKind::UnterminatedQuote: return "unterminated quote";
    case CsvErrorKind::TooManyFields: return "too many fields";
    case CsvErrorKind::ReadError: return "read error";
    case CsvErrorKind::AmbiguousSeparator: return "ambiguous separator";
  }
  return "?";
}

// A record as "line: field|field", or an error as "error KIND at LINE
// (record RECORD_LINE) field FIELD".
std::string record_event(const CsvRecord& record) {
  std::string text = std::to_string(record.line()) + ":";
  for (std::size_t i = 0; i < record.field_count(); ++i) {
    text += i == 0 ? " " : "|";
    text += record.field(i);
  }
  return text;
}

std::string error_event(const CsvError& error) {
  return std::string("error ") + kind_name(error.kind) + " at " + std::to_string(error.line) + " (record " +
         std::to_string(error.record_line) + ") field " + std::to_string(error.field);
}

// The parts one after another, put together in one string as they come,
// for the tables of cases built in a loop.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string whole;
  for (std::string_view part : parts) whole += part;
  return whole;
}

// Reads all of a source: the header, then each record or error in turn,
// and checks that the end, once reached, stays.
Events events_of(CsvReader& reader, std::optional<char> separator = std::nullopt) {
  Events events;
  CsvStatus status = reader.read_header(separator);
  if (status == CsvStatus::Record) events.push_back("header " + record_event(reader.header()));
  if (status == CsvStatus::Error) events.push_back(error_event(reader.error()));
  if (status != CsvStatus::Record) return events;
  while ((status = reader.next_record()) != CsvStatus::End) {
    events.push_back(status == CsvStatus::Record ? record_event(reader.record()) : error_event(reader.error()));
    if (events.size() > 10000) break;
  }
  EXPECT_EQ(reader.next_record(), CsvStatus::End);
  return events;
}

Events events_of(const std::string& file, std::size_t chunk = 4096, std::optional<char> separator = std::nullopt) {
  MemorySource source(file, chunk);
  auto reader = std::make_unique<CsvReader>(source);
  return events_of(*reader, separator);
}

struct CsvCase {
  const char* name;
  std::string file;
  Events events;
};

// A case is shown by its name in the test's listing.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class CsvFileTest : public testing::TestWithParam<CsvCase> {};

// Each file is read in reads of one byte and more, so that a CR LF, a
// doubled quote and a byte order mark fall across reads.
TEST_P(CsvFileTest, ReadsTheRecords) {
  const CsvCase& c = GetParam();
  for (std::size_t chunk : {1, 2, 3, 4096}) {
    EXPECT_EQ(events_of(c.file, chunk), c.events) << "read " << chunk << " bytes at a time";
  }
}

const CsvCase kFiles[] = {
    {"comma", "Name,City\nAda,Paris\nBob,Rome\n", {"header 1: Name|City", "2: Ada|Paris", "3: Bob|Rome"}},
    {"semicolon_keeps_commas", "Name;Street\nAda;Flat 3, 47 Hauptstrasse\n",
     {"header 1: Name|Street", "2: Ada|Flat 3, 47 Hauptstrasse"}},
    {"tab", "Name\tStreet\nAda\tFlat 3; 47, Hauptstrasse\n",
     {"header 1: Name|Street", "2: Ada|Flat 3; 47, Hauptstrasse"}},
    {"no_separator_one_field", "Street\nFlat 3, 47; Hauptstrasse\t1\n",
     {"header 1: Street", "2: Flat 3, 47; Hauptstrasse\t1"}},
    {"quoted_header_separator_does_not_count", "\"Street, No\";City\n\"1, 2\";Rome\n",
     {"header 1: Street, No|City", "2: 1, 2|Rome"}},
    {"two_separators", "Name,City;Zip\nAda,Paris;75001\n", {"error ambiguous separator at 1 (record 1) field 0"}},
    {"doubled_quotes", "A,B\n\"He said \"\"hi\"\"\",\"\"\"\"\n", {"header 1: A|B", "2: He said \"hi\"|\""}},
    {"separator_inside_quotes", "A,B\n\"x,y\",z\n", {"header 1: A|B", "2: x,y|z"}},
    {"line_breaks_inside_quotes_become_spaces", "A,B\n\"1\n2\",\"3\r\n4\r5\"\nlast,x\n",
     {"header 1: A|B", "2: 1 2|3 4 5", "6: last|x"}},
    {"two_line_breaks_inside_quotes_two_spaces", "A\n\"1\n\n2\"\n", {"header 1: A", "2: 1  2"}},
    {"line_ends", "A,B\r\n1,2\r3,4\n5,6\r\n7,8", {"header 1: A|B", "2: 1|2", "3: 3|4", "4: 5|6", "5: 7|8"}},
    {"empty_lines_are_passed_over_and_counted", "\n\nA\n\n\nx\n\r\n\ry\n\n",
     {"header 3: A", "6: x", "9: y"}},
    {"byte_order_mark_dropped", "\xEF\xBB\xBFName\nx\n", {"header 1: Name", "2: x"}},
    {"byte_order_mark_later_kept", "Name\n\xEF\xBB\xBFx\n", {"header 1: Name", "2: \xEF\xBB\xBFx"}},
    {"byte_order_mark_part_kept", "\xEF\xBBName\n", {"header 1: \xEF\xBBName"}},
    {"byte_order_mark_alone", "\xEF\xBB\xBF", {}},
    {"empty_file", "", {}},
    {"empty_lines_only", "\n\r\n\r", {}},
    {"short_record_padded", "A,B,C\n1\n2,\n", {"header 1: A|B|C", "2: 1||", "3: 2||"}},
    {"last_record_ends_with_separator", "A,B\n1,", {"header 1: A|B", "2: 1|"}},
    {"empty_quoted_field_is_a_record", "A\n\"\"\n", {"header 1: A", "2: "}},
    {"separators_only_is_a_record", "A,B\n,\n", {"header 1: A|B", "2: |"}},
    {"text_after_closing_quote_kept", "A,B\n\"abc\"def,\"x\"y\"z\"\n", {"header 1: A|B", "2: abcdef|xy\"z\""}},
    {"quote_inside_unquoted_field_is_text", "A,B\nab\"c, \"d\"\n", {"header 1: A|B", "2: ab\"c| \"d\""}},
    {"bytes_kept_as_they_are", std::string("A,B\n\0\x01\x7F,\xFF\xC3\xA9\n", 12),
     {"header 1: A|B", std::string("2: \0\x01\x7F|\xFF\xC3\xA9", 10)}},
    {"too_many_fields_then_the_next_record", "A,B\n1,2,3\n4,5\n",
     {"header 1: A|B", "error too many fields at 2 (record 2) field 2", "3: 4|5"}},
    {"too_many_fields_names_the_line_of_the_extra_field", "A,B\n\"x\ny\",2,3,4\nz\n",
     {"header 1: A|B", "error too many fields at 3 (record 2) field 2", "4: z|"}},
    {"unterminated_quote_ends_the_file", "A,B\n1,\"open\n2,3\n",
     {"header 1: A|B", "error unterminated quote at 2 (record 2) field 1"}},
    {"unterminated_quote_outweighs_too_many_fields", "A,B\n1,2,\"3\n",
     {"header 1: A|B", "error unterminated quote at 2 (record 2) field 2"}},
    {"unterminated_quote_in_header", "\"A,B\n", {"error unterminated quote at 1 (record 1) field 0"}},
    {"closing_quote_at_end_of_file", "A\n\"x\"", {"header 1: A", "2: x"}},
    // Excel's first line names the separator, and is no record.
    {"sep_line_semicolon", "sep=;\r\nName;Street, No\r\nAda;Flat 3, 47\r\n",
     {"header 2: Name|Street, No", "3: Ada|Flat 3, 47"}},
    {"sep_line_comma_after_a_byte_order_mark", "\xEF\xBB\xBFsep=,\nName,City;Zip\nAda,Paris;75\n",
     {"header 2: Name|City;Zip", "3: Ada|Paris;75"}},
    {"sep_line_tab", "SEP=\t\nA\tB\n1\t2", {"header 2: A|B", "3: 1|2"}},
    {"sep_line_alone", "sep=;", {}},
    {"sep_longer_is_a_header", "sep=;;\n1;2;3\n", {"header 1: sep=||", "2: 1|2|3"}},
    {"sep_later_is_a_record", "A\nsep=;\n", {"header 1: A", "2: sep=;"}},
    // A Ctrl-Z ends the file, at its end or before it.
    {"ctrl_z_at_the_end", "A,B\r\n1,2\r\n\x1A", {"header 1: A|B", "2: 1|2"}},
    {"ctrl_z_ends_a_last_record", "A,B\n1,2\x1A", {"header 1: A|B", "2: 1|2"}},
    {"ctrl_z_ends_the_file_where_it_stands", "A,B\n1,2\n\x1A" "3,4\n", {"header 1: A|B", "2: 1|2"}},
    {"ctrl_z_alone", "\x1A", {}},
};

INSTANTIATE_TEST_SUITE_P(Files, CsvFileTest, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<CsvCase>& info) { return std::string(info.param.name); });

// Fields are taken a run of plain text at a time: a CR that ends a line in
// quotes, then text, then an LF, is two line breaks, each a space; runs
// stop at the separator and at line breaks however the reads fall.
TEST(CsvReaderTest, RunsOfTextStopWhereTheyMust) {
  const std::string file = "H,I\n\"a\rb\nc\",x y\n\"q\r\nr\",\"s\"t\nlast,one";
  for (std::size_t chunk : {1, 2, 5, 4096}) {
    EXPECT_EQ(events_of(file, chunk), (Events{"header 1: H|I", "2: a b c|x y", "5: q r|st", "7: last|one"}))
        << "read " << chunk << " bytes at a time";
  }
}

// A field's plain text is scanned eight bytes at a time for the bytes that
// end it: the separator, the quote within quotes, CR and LF, each of them
// found at every place of a word and of a read, among text of bytes that
// are none of them but come near (NUL, 0x80 and up, the same bytes with the
// high bit set, their neighbours).
TEST(CsvReaderTest, EveryByteThatEndsARunIsFoundWhereverItFalls) {
  const std::string filler("\x80\xff\x00\x0b\x0c\x0e+-!#\xac\xa2\x8a\x8d\xbb\x89:", 17);
  for (char sep : {',', ';', '\t'}) {
    const std::string s(1, sep);
    for (std::size_t length = 1; length <= 2 * filler.size(); ++length) {
      std::string text;  // the run before the byte that ends it
      for (std::size_t i = 0; i < length; ++i) text += filler[(i * 5 + length) % filler.size()];
      const std::string after = filler.substr(length % 5, 9);
      struct Case {
        std::string record;
        Events events;
      };
      const Case cases[] = {
          {joined({text, s, after, "\n"}), {joined({"2: ", text, "|", after})}},
          {joined({text, "\n", after, "\n"}), {joined({"2: ", text, "|"}), joined({"3: ", after, "|"})}},
          {joined({text, "\r", after, "\n"}), {joined({"2: ", text, "|"}), joined({"3: ", after, "|"})}},
          {joined({text, "\r\n", after}), {joined({"2: ", text, "|"}), joined({"3: ", after, "|"})}},
          {joined({"\"", text, "\"\"", after, "\"", s, "z\n"}), {joined({"2: ", text, "\"", after, "|z"})}},
          {joined({"\"", text, "\r\n", after, "\"", s, "z\n"}), {joined({"2: ", text, " ", after, "|z"})}},
          {joined({"\"", text, s, after, "\"\n"}), {joined({"2: ", text, s, after, "|"})}},
      };
      for (const Case& c : cases) {
        Events expected{"header 1: A|B"};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        for (std::size_t chunk : {1, 3, 8, 9, 4096}) {
          ASSERT_EQ(events_of("A" + s + "B\n" + c.record, chunk), expected)
              << "separator " << int{sep} << ", run of " << length << ", chunk " << chunk;
        }
      }
    }
  }
}

TEST(CsvReaderTest, SettlesTheSeparatorOrTakesTheOneGiven) {
  struct Expected {
    std::string header;
    std::optional<char> separator;
  };
  for (const auto& [header, separator] : {Expected{"A,B", ','}, Expected{"A;B", ';'}, Expected{"A\tB", '\t'},
                                          Expected{"A", std::nullopt}, Expected{"\"A,B\"", std::nullopt}}) {
    MemorySource source(header + "\n");
    auto reader = std::make_unique<CsvReader>(source);
    ASSERT_EQ(reader->read_header(), CsvStatus::Record) << header;
    EXPECT_EQ(reader->separator(), separator) << header;
  }
  // A header the reader could not settle is read with the separator given.
  EXPECT_EQ(events_of("Name;Street, No\nAda;Flat 3, 47\n", 4096, ';'),
            (Events{"header 1: Name|Street, No", "2: Ada|Flat 3, 47"}));
}

TEST(CsvReaderTest, ReadErrorIsReportedWhereverTheReadFails) {
  const std::string file = "A,B\n1,2\n3,4";
  struct Failure {
    std::size_t at;
    Events events;
  };
  const Failure failures[] = {
      {0, {"error read error at 1 (record 1) field 0"}},
      {2, {"error read error at 1 (record 1) field 1"}},
      {5, {"header 1: A|B", "error read error at 2 (record 2) field 0"}},
      {7, {"header 1: A|B", "error read error at 2 (record 2) field 1"}},
      {8, {"header 1: A|B", "2: 1|2", "error read error at 3 (record 3) field 0"}},
      // All of the file was read, but the read that would have found its
      // end failed: the last record, with no line end, is not taken.
      {11, {"header 1: A|B", "2: 1|2", "error read error at 3 (record 3) field 1"}},
  };
  for (const Failure& failure : failures) {
    for (std::size_t chunk : {1, 4096}) {
      MemorySource source(file, chunk);
      source.fail_at = failure.at;
      auto reader = std::make_unique<CsvReader>(source);
      EXPECT_EQ(events_of(*reader), failure.events) << "fails at " << failure.at << ", chunk " << chunk;
    }
  }
}

TEST(CsvReaderTest, ReadErrorAfterALineEndIsNoEndOfFile) {
  MemorySource source("A\nx\n");
  source.fail_at = 4;
  auto reader = std::make_unique<CsvReader>(source);
  EXPECT_EQ(events_of(*reader), (Events{"header 1: A", "2: x", "error read error at 3 (record 3) field 0"}));
}

// A source that gives text honestly at first, then on the read numbered
// overread claims to have read one byte more than it was given room for,
// and after that has nothing more.
class OverreadingSource final : public ByteSource {
 public:
  OverreadingSource(std::string text, int overread) : text_(std::move(text)), overread_(overread) {}
  long read(char* data, std::size_t size) override {
    if (++reads_ == overread_) return static_cast<long>(size) + 1;
    std::size_t n = text_.size() < size ? text_.size() : size;
    std::memcpy(data, text_.data(), n);
    text_.erase(0, n);
    return static_cast<long>(n);
  }

 private:
  std::string text_;
  int overread_;
  int reads_ = 0;
};

// The first read, which gathers the bytes a byte order mark may take, and
// every later read are each checked: a source that overreads on either is
// as broken as one that fails, and nothing it claims is taken.
TEST(CsvReaderTest, SourceThatOverreadsCountsAsFailed) {
  OverreadingSource first("A\nx\n", 1);
  auto reader = std::make_unique<CsvReader>(first);
  EXPECT_EQ(events_of(*reader), Events{"error read error at 1 (record 1) field 0"});
  OverreadingSource later("A\nx\n", 2);
  reader = std::make_unique<CsvReader>(later);
  EXPECT_EQ(events_of(*reader), (Events{"header 1: A", "2: x", "error read error at 3 (record 3) field 0"}));
}

TEST(CsvReaderTest, FilesLargerThanTheBufferComeOutWhole) {
  std::string file = "Name,Street\n";
  const int records = 3000;
  for (int i = 0; i < records; ++i) file += "Name " + std::to_string(i) + ",\"Street\r\n" + std::to_string(i) + "\"\r\n";
  ASSERT_GT(file.size(), 3 * kCsvReadBlockBytes);
  for (std::size_t chunk : {std::size_t{997}, file.size()}) {
    Events events = events_of(file, chunk);
    ASSERT_EQ(events.size(), records + 1U);
    EXPECT_EQ(events[1], "2: Name 0|Street 0");
    EXPECT_EQ(events.back(), std::to_string(2 * records) + ": Name 2999|Street 2999");
  }
}

// The limits, with the file served in reads of a few bytes, and in reads
// of a block, where the records lie whole in the reader's buffer.
class CsvLimitTest : public testing::TestWithParam<std::size_t> {
 protected:
  CsvReader& read(const std::string& file) {
    source_ = std::make_unique<MemorySource>(file, GetParam());
    reader_ = std::make_unique<CsvReader>(*source_);
    EXPECT_EQ(reader_->read_header(), CsvStatus::Record);
    return *reader_;
  }

  std::unique_ptr<MemorySource> source_;
  std::unique_ptr<CsvReader> reader_;
};

TEST_P(CsvLimitTest, LongFieldIsCutAndReported) {
  std::string longest(kCsvMaxFieldBytes, 'a');
  CsvReader& reader = read("A,B,C\n" + longest + ",\"" + longest + "b\",c\n" + longest + ",x,y\n");
  ASSERT_EQ(reader.next_record(), CsvStatus::Record);
  const CsvRecord& record = reader.record();
  EXPECT_EQ(record.field(0), longest);
  EXPECT_EQ(record.field(1), longest);
  EXPECT_EQ(record.field(2), "c");
  EXPECT_FALSE(record.field_cut(0));
  EXPECT_TRUE(record.field_cut(1));
  EXPECT_FALSE(record.field_cut(2));
  EXPECT_TRUE(record.cut());
  EXPECT_EQ(record.first_cut_field(), 1U);
  // The cut belongs to its record alone.
  ASSERT_EQ(reader.next_record(), CsvStatus::Record);
  EXPECT_FALSE(reader.record().cut());
  EXPECT_FALSE(reader.record().field_cut(1));
  EXPECT_EQ(reader.record().first_cut_field(), CsvRecord::kNoField);
  EXPECT_FALSE(reader.header().cut());
}

TEST_P(CsvLimitTest, RecordFullOfTextCutsTheFieldsThatDoNotFit) {
  const std::size_t fields = kCsvMaxRecordBytes / kCsvMaxFieldBytes + 2;
  std::string header;
  std::string record;
  for (std::size_t i = 0; i < fields; ++i) {
    header += (i == 0 ? "F" : ",F") + std::to_string(i);
    record += (i == 0 ? "" : ",") + std::string(kCsvMaxFieldBytes, static_cast<char>('a' + i % 26));
  }
  CsvReader& reader = read(header + "\n" + record + "\n");
  ASSERT_EQ(reader.next_record(), CsvStatus::Record);
  const CsvRecord& got = reader.record();
  ASSERT_EQ(got.field_count(), fields);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < fields; ++i) {
    std::string whole(kCsvMaxFieldBytes, static_cast<char>('a' + i % 26));
    EXPECT_EQ(whole.compare(0, got.field(i).size(), got.field(i)), 0) << "field " << i << " is not what the file holds";
    EXPECT_EQ(got.field_cut(i), got.field(i).size() < whole.size()) << "field " << i;
    kept += got.field(i).size();
  }
  EXPECT_EQ(kept, kCsvMaxRecordBytes);
  EXPECT_EQ(got.first_cut_field(), kCsvMaxRecordBytes / kCsvMaxFieldBytes);
}

TEST_P(CsvLimitTest, FieldsBeyondTheLimitAreDroppedAndReported) {
  const std::size_t fields = kCsvMaxFields + 2;
  std::string header;
  std::string full;
  std::string last_empty;
  for (std::size_t i = 0; i < fields; ++i) {
    header += (i == 0 ? "F" : ",F") + std::to_string(i);
    full += (i == 0 ? "" : ",") + std::to_string(i);
    last_empty += (i == 0 ? "" : ",") + (i < kCsvMaxFields ? std::to_string(i) : "");
  }
  CsvReader& reader = read(header + "\n" + full + "\n" + last_empty + "\n" + full + ",extra\n");
  EXPECT_EQ(reader.header().field_count(), kCsvMaxFields);
  EXPECT_EQ(reader.header().fields_read(), fields);
  EXPECT_EQ(reader.header().field(kCsvMaxFields - 1), "F" + std::to_string(kCsvMaxFields - 1));
  EXPECT_EQ(reader.header().first_cut_field(), kCsvMaxFields);

  ASSERT_EQ(reader.next_record(), CsvStatus::Record);
  EXPECT_EQ(reader.record().field_count(), kCsvMaxFields);
  EXPECT_EQ(reader.record().fields_read(), fields);
  EXPECT_EQ(reader.record().field(kCsvMaxFields - 1), std::to_string(kCsvMaxFields - 1));
  EXPECT_EQ(reader.record().first_cut_field(), kCsvMaxFields);
  // Dropped fields that were empty lose nothing.
  ASSERT_EQ(reader.next_record(), CsvStatus::Record);
  EXPECT_FALSE(reader.record().cut());
  // The header's own count, not the limit, is what a record may not pass.
  ASSERT_EQ(reader.next_record(), CsvStatus::Error);
  EXPECT_EQ(reader.error().kind, CsvErrorKind::TooManyFields);
  EXPECT_EQ(reader.error().field, fields);
}

// The records keep the fields asked for alone, wherever they stand, so
// that a wide export's other fields take nothing of the record's bytes.
TEST_P(CsvLimitTest, TheFieldsKeptAreThoseAskedFor) {
  // A record longer than the reader's buffer, and one that lies whole in it.
  for (std::size_t width : {200, 20}) {
    const std::size_t fields = 200;
    std::string header;
    std::string record;
    for (std::size_t i = 0; i < fields; ++i) {
      header += (i == 0 ? "F" : ",F") + std::to_string(i);
      record += (i == 0 ? "" : ",") + std::string(width, static_cast<char>('a' + i % 26));
    }
    std::string file = header;
    file += "\n";
    file += record;
    file += "\n";
    CsvReader& reader = read(file);
    EXPECT_EQ(reader.header().field(150), "F150");
    const std::size_t wanted[] = {3, 150, 199, 150};
    ASSERT_TRUE(reader.keep_fields(wanted));
    ASSERT_EQ(reader.next_record(), CsvStatus::Record);
    const CsvRecord& got = reader.record();
    EXPECT_EQ(got.field(3), std::string(width, 'd'));
    EXPECT_EQ(got.field(150), std::string(width, static_cast<char>('a' + 150 % 26)));
    EXPECT_EQ(got.field(199), std::string(width, static_cast<char>('a' + 199 % 26)));
    EXPECT_EQ(got.field(4), "");
    EXPECT_FALSE(got.cut());
    // Only fields the header names.
    const std::size_t beyond[] = {fields};
    EXPECT_FALSE(reader.keep_fields(beyond));
  }
}

// A field cut to its own limit, and one cut because its record's text ran
// out, are told apart; neither ends inside a UTF-8 character.
TEST_P(CsvLimitTest, CutsSayWhyAndEndWithAWholeCharacter) {
  struct Case {
    std::string field;
    std::string kept;
  };
  const Case cases[] = {
      {std::string(200, 'x') + "\xC3\xA9\xC3\xA9" + std::string(60, 'y'), std::string(200, 'x') + "\xC3\xA9\xC3\xA9" +
                                                                            std::string(51, 'y')},
      {[] {
         std::string e;
         for (int i = 0; i < 200; ++i) e += "\xC3\xA9";
         return e;
       }(),
       [] {
         std::string e;
         for (int i = 0; i < 127; ++i) e += "\xC3\xA9";
         return e;
       }()},
      {"a" + [] {
         std::string e;
         for (int i = 0; i < 90; ++i) e += "\xE2\x82\xAC";
         return e;
       }(),
       "a" + [] {
         std::string e;
         for (int i = 0; i < 84; ++i) e += "\xE2\x82\xAC";
         return e;
       }()},
  };
  for (const Case& c : cases) {
    CsvReader& reader = read("A,B\n" + c.field + ",b\n");
    ASSERT_EQ(reader.next_record(), CsvStatus::Record);
    EXPECT_EQ(reader.record().field(0), c.kept);
    EXPECT_TRUE(reader.record().field_cut(0));
    EXPECT_FALSE(reader.record().field_cut_by_record(0));
    EXPECT_EQ(reader.record().field(1), "b");
  }
  // Thirty-two fields of 255 bytes and one of three-byte characters, whose
  // record's 8 KiB run out two bytes into one of them: that field is cut by
  // the record, to whole characters, and so is each after it, to nothing.
  std::string header = "F0";
  std::string record = std::string(255, 'a');
  for (int i = 1; i < 32; ++i) {
    header += ",F" + std::to_string(i);
    record += "," + std::string(255, 'a');
  }
  std::string euros;
  for (int i = 0; i < 11; ++i) euros += "\xE2\x82\xAC";
  CsvReader& reader = read(header + ",G,H\n" + record + "," + euros + ",Smith\n");
  ASSERT_EQ(reader.next_record(), CsvStatus::Record);
  const CsvRecord& got = reader.record();
  const std::size_t left = kCsvMaxRecordBytes - std::size_t{32} * 255;  // 32 bytes: ten euros and two bytes of one
  EXPECT_EQ(got.field(32), euros.substr(0, left / 3 * 3));
  EXPECT_TRUE(got.field_cut_by_record(32));
  EXPECT_EQ(got.field(33), "");
  EXPECT_TRUE(got.field_cut_by_record(33));
  EXPECT_FALSE(got.field_cut(31));
  EXPECT_EQ(got.first_cut_field(), 32U);
}

INSTANTIATE_TEST_SUITE_P(Reads, CsvLimitTest, testing::Values(std::size_t{7}, std::size_t{1} << 16));

TEST(CsvReaderTest, RecordOfAnyLengthIsReadThroughTheSameBuffers) {
  // A line of a million separators and a field of a million bytes.
  std::string file = "A,B\n" + std::string(1000000, ',') + "\n\"" + std::string(1000000, 'x') + "\",y\nlast\n";
  Events events = events_of(file);
  ASSERT_EQ(events.size(), 4U);
  EXPECT_EQ(events[1], "error too many fields at 2 (record 2) field 2");
  EXPECT_EQ(events[2], "3: " + std::string(kCsvMaxFieldBytes, 'x') + "|y");
  EXPECT_EQ(events[3], "4: last|");
}

}  // namespace
