#include "stikmerge/record_copies.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whole numbers from 0 to 32767 in digits, blanks around them allowed; an
// empty field gives none of its own; anything else is no number of copies.
TEST(RecordCopiesTest, AFieldsNumberOfCopies) {
  struct Case {
    std::string field;
    bool valid;
    bool given;
    int copies;
  };
  const Case cases[] = {
      {"0", true, true, 0},         {"1", true, true, 1},          {"3", true, true, 3},
      {" 12\t", true, true, 12},    {"007", true, true, 7},        {"32767", true, true, 32767},
      {"000000000032767", true, true, 32767},
      {"", true, false, 0},         {"  \t", true, false, 0},
      {"32768", false, false, 0},   {"99999999999999999999", false, false, 0},
      {"-1", false, false, 0},      {"+2", false, false, 0},       {"2.0", false, false, 0},
      {"3 4", false, false, 0},     {"two", false, false, 0},      {"1e3", false, false, 0},
      {"\xEF\xBC\x93", false, false, 0},
  };
  for (const Case& c : cases) {
    RecordCopies copies = record_copies(c.field);
    EXPECT_EQ(copies.valid, c.valid) << "[" << c.field << "]";
    EXPECT_EQ(copies.given, c.given) << "[" << c.field << "]";
    if (c.given) {
      EXPECT_EQ(copies.copies, c.copies) << "[" << c.field << "]";
    }
  }
}

}  // namespace
