/*
 * Runs a table of option texts through option_number and compares the 16-bit results, covering
 * signs, leading white space, trailing text and wrapping.
 */
#include "common/label_settings.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/texts.h"

namespace {

struct NumberCase {
  const char* text;
  std::int16_t value;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NumberCase.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << case_name_of(c.text) << "=" << c.value; }

class OptionNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(OptionNumberTest, ReadsAsAtoiAndKeepsLow16Bits) {
  EXPECT_EQ(option_number(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// The \x1c literal is split because the hex escape would otherwise take in the digits 42. The
// twenty nines are 10^20 - 1, and 10^20 is a multiple of 65536, which leaves -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionNumberTest,
    ::testing::Values(
        NumberCase{"5", 5}, NumberCase{"", 0}, NumberCase{"x", 0}, NumberCase{"5x", 5},
        NumberCase{"007", 7}, NumberCase{"-1", -1}, NumberCase{"+12", 12},
        NumberCase{"-", 0}, NumberCase{"+", 0}, NumberCase{"- 5", 0}, NumberCase{"+-5", 0},
        NumberCase{"--5", 0}, NumberCase{" \t\n\v\f\r42", 42}, NumberCase{"\x1c" "42", 0},
        NumberCase{"4 2", 4}, NumberCase{"32767", 32767}, NumberCase{"32768", -32768},
        NumberCase{"40000", -25536}, NumberCase{"65535", -1}, NumberCase{"65536", 0},
        NumberCase{"65537", 1}, NumberCase{"-32768", -32768}, NumberCase{"-32769", 32767},
        NumberCase{"-65536", 0},
        // Past 32 bits the digits wrap: 4294967296 is 2^32 and reads as 0,
        // 4294967377 as 81.
        NumberCase{"4294967296", 0}, NumberCase{"4294967377", 81},
        NumberCase{"99999999999999999999", -1}));

}  // namespace
