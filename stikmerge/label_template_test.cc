#include "stikmerge/label_template.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/code_page.h"
#include "common/text_input.h"
#include "label/label_reader.h"
#include "tests/support/memory_streams.h"

namespace {

// A template file read as stikmerge reads it, and resolved against a
// header.
struct TemplateRig {
  TemplateRig(std::string file, const CodePage* page) : source(std::move(file), 3) {
    input.attach(source, TextInput::LongLines::Whole);
    reader.attach(input, LabelReader::Text{page, true}, kept);
  }
  bool read_and_resolve(const std::string& header_line) {
    reader.read_label();
    header_source.emplace(header_line + "\n", 4096);
    csv.emplace(*header_source);
    csv->read_header();
    return kept.resolve(csv->header());
  }
  MemorySource source;
  TextInput input;
  LabelReader reader;
  LabelTemplate kept;
  std::optional<MemorySource> header_source;
  std::optional<CsvReader> csv;
};

std::unique_ptr<TemplateRig> rig(std::string file, const CodePage* page = nullptr) {
  return std::make_unique<TemplateRig>(std::move(file), page);
}

// The template's rows are the first label's, as the reader reads them:
// their blanks (a no-break space among them, read as it stands or for a
// code page), a verbatim row's quote and comment lines are none of their
// text, and each keeps the line it stands on.
TEST(LabelTemplateTest, RowsAreTheFirstLabelsLines) {
  for (const CodePage* page : {static_cast<const CodePage*>(nullptr), find_code_page(850)}) {
    auto r = rig("; a comment\n{Name}\n\t\xC2\xA0 {Town}\n; between\n  \"  {Zip}\nNext label\n", page);
    ASSERT_TRUE(r->read_and_resolve("Name,Town,Zip"));
    auto rows = r->kept.rows();
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_FALSE(rows[0].verbatim);
    EXPECT_EQ(rows[0].line_number, 2U);
    EXPECT_EQ(rows[1].row.field_name(0), "Town");
    EXPECT_EQ(rows[1].line_number, 3U);
    EXPECT_TRUE(rows[2].verbatim);
    EXPECT_EQ(rows[2].line_number, 5U);
    EXPECT_EQ(rows[2].row.field_index(0), 2U);
  }
}

// The faults a template can have, each with the line it lies on.
TEST(LabelTemplateTest, FaultsNameTheirLine) {
  std::string tall = "{Name}\n";
  for (int row = 1; row < 41; ++row) tall += " {Name}\n";
  struct Case {
    std::string file;
    std::uint64_t line;
    TemplateErrorKind kind;
    bool too_many_rows;
    bool no_label;
  };
  const Case cases[] = {
      {"; none\n", 0, TemplateErrorKind::None, false, true},
      {tall, 41, TemplateErrorKind::None, true, false},
      {"{Name}\n " + std::string(200, 'x') + "\n", 2, TemplateErrorKind::TooLong, false, false},
      {"{Name}\n " + std::string(199, 'x') + "\n", 0, TemplateErrorKind::None, false, false},
      {"{Name}\n {Nmae}\n", 2, TemplateErrorKind::UnknownField, false, false},
      {"{Name\n", 1, TemplateErrorKind::UnclosedBrace, false, false},
  };
  for (const Case& c : cases) {
    auto r = rig(c.file);
    bool good = c.line == 0 && !c.no_label;
    EXPECT_EQ(r->read_and_resolve("Name"), good) << c.file.substr(0, 20);
    if (good) continue;
    const TemplateFault& fault = r->kept.fault();
    EXPECT_EQ(fault.line, c.line) << c.file.substr(0, 20);
    EXPECT_EQ(fault.error.kind, c.kind) << c.file.substr(0, 20);
    EXPECT_EQ(fault.too_many_rows, c.too_many_rows);
    EXPECT_EQ(fault.no_label, c.no_label);
  }
}

}  // namespace
