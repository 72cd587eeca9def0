/*
 * Checks TemplateRow by parsing template rows, resolving them against a header and filling them
 * from a record, both read by a real CsvReader. Two tables drive the parameterised tests, one of
 * rows that fill and one of rows that fail to parse. The tests after them take up name matching,
 * the longest rows, cutting, label numbers and parsing again, where buffer sizes, label numbers or
 * several calls on one row matter.
 */
#include "stikmerge/template_row.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "stikmerge/csv_reader.h"
#include "tests/support/memory_streams.h"
#include "tests/support/texts.h"

namespace {

// An address list's header and one record of it, read as the program reads
// them.
class AddressRecord {
 public:
  // The header and the record become the two lines of a small CSV text. A test that needs other
  // names passes its own header.
  explicit AddressRecord(const std::string& record,
                         const std::string& header = "Name,Company,Street,City,State,Zip,Phone")
      : source_(header + "\n" + record + "\n"), reader_(std::make_unique<CsvReader>(source_)) {
    // The header is read before the record, as in a run. EXPECT is used because gtest's ASSERT
    // macros return from the function, which a constructor does not allow.
    EXPECT_EQ(reader_->read_header(), CsvStatus::Record);
    EXPECT_EQ(reader_->next_record(), CsvStatus::Record);
  }
  const CsvRecord& header() const { return reader_->header(); }
  const CsvRecord& record() const { return reader_->record(); }

 private:
  // Declared before reader_, which is built on it: members are made in this order and destroyed in
  // reverse.
  MemorySource source_;
  std::unique_ptr<CsvReader> reader_;
};

// Company and Phone are empty here, which the cases of the drop rule depend on.
const char* const kAda = "Ada Fairweather,,12 Quay Street,Springfield,IL,62704,";

struct FillCase {
  // Becomes part of the gtest test name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* row;
  const char* record;
  // The text expected even of a dropped row, since fill returns the text along with the flag.
  std::string text;
  bool dropped;
};

// A case is shown by its name in the test's listing.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class TemplateFillTest : public testing::TestWithParam<FillCase> {};

TEST_P(TemplateFillTest, FillsFromTheRecord) {
  const FillCase& c = GetParam();
  AddressRecord address(c.record);
  TemplateRow row;
  // ASSERT ends the case here, as filling a row that did not parse or resolve would tell nothing.
  ASSERT_TRUE(row.parse(c.row).ok()) << c.row;
  ASSERT_TRUE(row.resolve(address.header()).ok()) << c.row;
  // Longer than any text in kFills, so cut must stay false throughout.
  char buffer[200];
  FilledRow filled = row.fill(address.record(), 1, buffer);
  EXPECT_EQ(filled.text, c.text) << c.row;
  EXPECT_FALSE(filled.cut) << c.row;
  EXPECT_EQ(filled.dropped, c.dropped) << c.row;
}

// In the separators case the empty fields vanish and the literals ", ", "; ", " / " and " - "
// close up into ", ;  /  - ". Rows that differ by one character, such as "{Company}" and
// "{Company}.", show what keeps a row.
const FillCase kFills[] = {
    {"field", "{Name}", kAda, "Ada Fairweather", false},
    {"fields_and_text", "{City}, {State} {Zip}", kAda, "Springfield, IL 62704", false},
    {"doubled_braces", "{{Name}} is {Name}, }}{{", kAda, "{Name} is Ada Fairweather, }{", false},
    {"name_blanks_and_case", "{ name }{\tCITY\t}", kAda, "Ada FairweatherSpringfield", false},
    {"field_text_is_not_template", "{Name}", "{City} }} \"x,", "{City} }} \"x", false},
    // The drop rule.
    {"empty_field_dropped", "{Company}", kAda, "", true},
    {"blank_field_dropped", "{Company}", "x,  \t ,", "  \t ", true},
    {"separators_only_dropped", "{Company}, {Phone}; {Company} / {Phone} - ", kAda, ", ;  /  - ", true},
    {"one_field_kept", "{Company}, {Name}", kAda, ", Ada Fairweather", false},
    {"label_text_kept", "Tel: {Phone}", kAda, "Tel: ", false},
    {"brackets_kept", "({Company})", kAda, "()", false},
    {"full_stop_kept", "{Company}.", kAda, ".", false},
    {"braces_kept", "{{{Company}}}", kAda, "{}", false},
    {"no_fields_kept", "no fields at all", kAda, "no fields at all", false},
    {"empty_row_kept", "", kAda, "", false},
    {"separators_without_fields_kept", " , ", kAda, " , ", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, TemplateFillTest, testing::ValuesIn(kFills),
                         [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  // A std::string, because the too_long row is built at run time.
  std::string row;
  TemplateErrorKind kind;
  std::size_t position;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class TemplateErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(TemplateErrorTest, ReportsWhereTheRowIsWrong) {
  const ErrorCase& c = GetParam();
  TemplateRow row;
  TemplateError error = row.parse(c.row);
  EXPECT_EQ(error.kind, c.kind) << c.row;
  EXPECT_EQ(error.position, c.position) << c.row;
  // A row in error is left empty.
  EXPECT_EQ(row.field_count(), 0U);
  AddressRecord address(kAda);
  char buffer[16];
  // fill is called without resolve here: a rejected row has no parts, so nothing is read from the
  // record.
  EXPECT_EQ(row.fill(address.record(), 1, buffer).text, "");
}

// Positions count bytes from 0. In "{City}, {State {Zip}" the field City takes 0 to 5, the comma
// and blank 6 and 7, so the unclosed brace is at 8. In "{{Name}" the doubled brace is text, which
// leaves the last one, at 6, stray.
const ErrorCase kErrors[] = {
    {"unclosed", "{Name", TemplateErrorKind::UnclosedBrace, 0},
    {"unclosed_before_next", "{City}, {State {Zip}", TemplateErrorKind::UnclosedBrace, 8},
    {"unclosed_at_end", "x{", TemplateErrorKind::UnclosedBrace, 1},
    {"empty_name", "{}", TemplateErrorKind::EmptyName, 0},
    {"blank_name", "ab{ \t }", TemplateErrorKind::EmptyName, 2},
    {"stray_close", "a}b", TemplateErrorKind::StrayCloseBrace, 1},
    {"stray_close_after_field", "{Name}}", TemplateErrorKind::StrayCloseBrace, 6},
    {"stray_close_after_doubled", "{{Name}", TemplateErrorKind::StrayCloseBrace, 6},
    {"too_long", std::string(TemplateRow::kMaxBytes + 1, 'x'), TemplateErrorKind::TooLong, TemplateRow::kMaxBytes},
};

INSTANTIATE_TEST_SUITE_P(Rows, TemplateErrorTest, testing::ValuesIn(kErrors),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(TemplateRowTest, UnknownNameIsReportedWithItsPosition) {
  AddressRecord address(kAda);
  TemplateRow row;
  // Parsing accepts names the header lacks; only resolve can tell.
  ASSERT_TRUE(row.parse("{Name} {  Nmae } {Cty}").ok());
  TemplateError error = row.resolve(address.header());
  EXPECT_EQ(error.kind, TemplateErrorKind::UnknownField);
  // Resolving stops at the first unknown name, so {Cty} is not reported. The position is that of
  // the "{", while the name comes without its blanks.
  EXPECT_EQ(error.position, 7U);
  EXPECT_EQ(error.name, "Nmae");
}

TEST(TemplateRowTest, NamesAreFoundInTheHeader) {
  // Blanks around a header name do not count, blanks inside do, case is
  // ASCII's alone, and the first of two alike is used.
  AddressRecord address("1,2,3,4,5", " Post  Code ,city,CITY,Stra\xC3\x9F" "e,STRA\xC3\x9F" "E");
  TemplateRow row;
  // Zip is the first name not found; {Post Code}, with one blank inside where the header has two,
  // comes after it and is not reached.
  ASSERT_TRUE(row.parse("{post  code}{City}{stra\xC3\x9F" "e}{Zip}{Post Code}").ok());
  ASSERT_EQ(row.field_count(), 5U);
  // The name is given as the template spells it, not as the header does.
  EXPECT_EQ(row.field_name(0), "post  code");
  TemplateError error = row.resolve(address.header());
  EXPECT_EQ(error.kind, TemplateErrorKind::UnknownField);
  EXPECT_EQ(error.name, "Zip");
  // Fields resolved before the failure keep their indices. City matches both columns 1 and 2 and
  // gets 1.
  EXPECT_EQ(row.field_index(0), 0U);
  EXPECT_EQ(row.field_index(1), 1U);
  EXPECT_EQ(row.field_index(2), 3U);

  TemplateRow known;
  ASSERT_TRUE(known.parse("{STRA\xC3\x9F" "E}").ok());
  EXPECT_EQ(known.resolve(address.header()).kind, TemplateErrorKind::None);
  // Column 4 has this very spelling, but column 3 matches once ASCII case is set aside, and it
  // comes first.
  EXPECT_EQ(known.field_index(0), 3U);
}

// Rows of 255 bytes, the longest: one of 63 fields, each with a letter of
// text after it, and a brace and a letter; one of text alone.
TEST(TemplateRowTest, LongestRowsAreParsedAndFilled) {
  AddressRecord address("1", "A");
  struct Longest {
    std::string row;
    std::size_t fields;
    std::string filled;
  };
  // The first row is 63 * 4 + 3 = 255 bytes. Its last x, the doubled brace and y run together as
  // one literal.
  const Longest rows[] = {
      {repeat(63, "{A}x") + "}}y", 63, repeat(63, "1x") + "}y"},
      {std::string(255, 't'), 0, std::string(255, 't')},
  };
  for (const Longest& longest : rows) {
    ASSERT_EQ(longest.row.size(), 255U);
    TemplateRow row;
    ASSERT_TRUE(row.parse(longest.row).ok());
    EXPECT_EQ(row.field_count(), longest.fields);
    ASSERT_TRUE(row.resolve(address.header()).ok());
    // Exactly as long as the row of text alone, which must fit without being cut.
    char buffer[255];
    FilledRow filled = row.fill(address.record(), 1, buffer);
    EXPECT_EQ(filled.text, longest.filled);
    EXPECT_FALSE(filled.cut);
  }
}

TEST(TemplateRowTest, TextThatDoesNotFitIsCut) {
  AddressRecord address("Zo\xC3\xAB,Caf\xE2\x82\xAC,,,,,", "Name,Company,Street,City,State,Zip,Phone");
  TemplateRow row;
  ASSERT_TRUE(row.parse("{Name} {Company}!").ok());
  ASSERT_TRUE(row.resolve(address.header()).ok());
  struct Cut {
    std::size_t room;
    std::string text;
    bool cut;
  };
  // No UTF-8 sequence is left in part at the end.
  for (const Cut& c : {Cut{12, "Zo\xC3\xAB Caf\xE2\x82\xAC!", false}, Cut{11, "Zo\xC3\xAB Caf\xE2\x82\xAC", true},
                       Cut{10, "Zo\xC3\xAB Caf", true}, Cut{8, "Zo\xC3\xAB Caf", true}, Cut{7, "Zo\xC3\xAB Ca", true},
                       Cut{3, "Zo", true}, Cut{0, "", true}}) {
    std::string buffer(c.room, '\0');
    FilledRow filled = row.fill(address.record(), 1, std::span<char>(buffer.data(), buffer.size()));
    EXPECT_EQ(filled.text, c.text) << "room " << c.room;
    EXPECT_EQ(filled.cut, c.cut) << "room " << c.room;
    EXPECT_LE(filled.text.size(), c.room);
    // Holds even with no room at all, because dropping is decided by the fields' own text and not
    // by what was left of it.
    EXPECT_FALSE(filled.dropped);
  }
}

// {#} is the label's number and {#n} the same padded with zeros to n
// digits, whatever the header holds (this header has a field named #);
// text after a number is text; a row with a number is never dropped; a
// name that only begins with # is a field's.
TEST(TemplateRowTest, TheLabelsNumber) {
  // The field named # holds x, so an x in the output would mean the header had been asked for the
  // number.
  AddressRecord address("Ada,,x", "Name,Company,#");
  struct Case {
    const char* row;
    long long label;
    std::string text;
    // The fields expected of field_count(), which leaves numbers out.
    std::size_t fields;
  };
  // Padding is a least width: 123 under {#2} stays "123", and 5 under {#0}{#1}{#2} gives "5", "5"
  // and "05". In the row of Company and dashes the field is empty and the text only separates, so
  // the number alone keeps it.
  const Case cases[] = {
      {"{#}", 7, "7", 0},
      {"{#}", 1234567890123LL, "1234567890123", 0},
      {"{#5}", 42, "00042", 0},
      {"{ #3 }/{#}", 9, "009/9", 0},
      {"{#3}{#3}", 5, "005005", 0},
      {"{#0}{#1}{#2}", 5, "5505", 0},
      {"{#2}", 123, "123", 0},
      {"No. {#} of {Name}", 12, "No. 12 of Ada", 1},
      {"{Company}{#}", 3, "3", 1},
      {"{Company} - {#} -", 3, " - 3 -", 1},
      {"{{#}}", 3, "{#}", 0},
  };
  for (const Case& c : cases) {
    TemplateRow row;
    ASSERT_TRUE(row.parse(c.row).ok()) << c.row;
    ASSERT_TRUE(row.resolve(address.header()).ok()) << c.row;
    EXPECT_EQ(row.field_count(), c.fields) << c.row;
    char buffer[64];
    FilledRow filled = row.fill(address.record(), c.label, buffer);
    EXPECT_EQ(filled.text, c.text) << c.row;
    EXPECT_FALSE(filled.dropped) << c.row;
    EXPECT_FALSE(filled.cut) << c.row;
  }
  // A name that begins with # and goes on with more than digits names a
  // field of the header.
  TemplateRow field;
  // It parses as a field, so the fault comes from resolve.
  ASSERT_TRUE(field.parse("{#x}").ok());
  EXPECT_EQ(field.resolve(address.header()).kind, TemplateErrorKind::UnknownField);
  // Blanks are trimmed before the name is tested, so this is the number and the row has no field.
  // It also replaces the {#x} parsed before.
  ASSERT_TRUE(field.parse("{ # }").ok());
  EXPECT_EQ(field.field_count(), 0U);
}

// Zeros to more digits than a row holds are cut with the row, at its
// buffer.
TEST(TemplateRowTest, ANumberPaddedBeyondTheRowIsCut) {
  AddressRecord address(kAda);
  TemplateRow row;
  // The width asked for is held to 255 while it is read, so the number becomes 253 zeros and "12".
  ASSERT_TRUE(row.parse("{#99999999999999999999}").ok());
  ASSERT_TRUE(row.resolve(address.header()).ok());
  // Room for 0 and for 10 cuts the text, leaving nothing or ten zeros; 300 holds all 255 bytes.
  for (std::size_t room : {std::size_t{0}, std::size_t{10}, std::size_t{300}}) {
    std::string buffer(room, '\0');
    FilledRow filled = row.fill(address.record(), 12, std::span<char>(buffer.data(), buffer.size()));
    std::string whole = std::string(TemplateRow::kMaxBytes - 2, '0') + "12";
    EXPECT_EQ(filled.text, whole.substr(0, room)) << room;
    EXPECT_EQ(filled.cut, room < whole.size()) << room;
  }
}

TEST(TemplateRowTest, ParsingAgainStartsAfresh) {
  AddressRecord address(kAda);
  TemplateRow row;
  ASSERT_TRUE(row.parse("{Name}, {Street}").ok());
  // Parsed over a row of two fields. Were any part of it left, the text would hold Ada's name or
  // street and the field count would be more than 1.
  ASSERT_TRUE(row.parse("{Company}").ok());
  ASSERT_TRUE(row.resolve(address.header()).ok());
  char buffer[64];
  FilledRow filled = row.fill(address.record(), 1, buffer);
  EXPECT_EQ(filled.text, "");
  EXPECT_TRUE(filled.dropped);
  EXPECT_EQ(row.field_count(), 1U);
}

}  // namespace
