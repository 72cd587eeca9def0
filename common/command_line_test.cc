#include "common/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

bool below_ten(std::int32_t value) { return value < 10; }
bool nonzero(std::int32_t value) { return value != 0; }

constexpr OptionRule kRules[] = {
    {'L', OptionField::Lines, below_ten, " too many lines"},
    {'C', OptionField::Columns, below_ten, nullptr},
    {'N', OptionField::LabelCount, nonzero, " no labels"},
    {'F', OptionField::FirstLabel, nonzero, " no first label"},
};
constexpr Options kStart = starting_options({1, 2, 3, 4});

CommandLine scan(std::vector<const char*> args, int file_names) {
  args.insert(args.begin(), "prog");
  return scan_command_line(static_cast<int>(args.size()), args.data(), CommandLineRules{kRules, file_names, kStart, nullptr});
}

std::string message_of(const CommandLine& line) { return line.message != nullptr ? line.message : "(none)"; }

TEST(CommandLineTest, OptionsSetTheirFieldsInEitherCase) {
  CommandLine line = scan({"-L5", "-c7", "-n-2", "f"}, 1);
  EXPECT_TRUE(line.runnable);
  EXPECT_EQ(line.options.label.lines, 5);
  EXPECT_EQ(line.options.label.columns, 7);
  EXPECT_EQ(line.options.label.blanks, 3);  // not among the rules: left at its start
  EXPECT_EQ(line.options.label.label_count, -2);
}

// The last failure gives the message; a letter the program does not take
// has none, and replaces an earlier one's; nothing clears a failure.
TEST(CommandLineTest, TheLastFailureWinsAndNothingClearsIt) {
  struct Case {
    std::vector<const char*> args;
    bool failed;
    std::string message;
  };
  const Case cases[] = {
      {{"-L12", "f"}, true, " too many lines"},
      {{"-L12", "-N0", "f"}, true, " no labels"},
      {{"-L12", "-L5", "f"}, true, " too many lines"},
      {{"-L12", "-B1", "f"}, true, "(none)"},
      {{"-X", "-L12", "f"}, true, " too many lines"},
      {{"-", "f"}, true, "(none)"},
      {{"-C12", "f"}, true, "(none)"},
      {{"-L9", "f"}, false, "(none)"},
  };
  for (const Case& c : cases) {
    CommandLine line = scan(c.args, 1);
    EXPECT_EQ(line.failed, c.failed) << c.args[0];
    EXPECT_EQ(line.runnable, !c.failed) << c.args[0];
    EXPECT_EQ(message_of(line), c.message) << c.args[0];
  }
  // A refused value is stored all the same.
  EXPECT_EQ(scan({"-L12", "f"}, 1).options.label.lines, 12);
}

// The first label is kept in 32 bits, the rest in 16; the options given
// are told from those left at their start.
TEST(CommandLineTest, FieldsKeepTheirOwnWidth) {
  CommandLine line = scan({"-F40000", "-N40000", "f"}, 1);
  EXPECT_EQ(line.options.first_label, 40000);
  EXPECT_EQ(line.options.label.label_count, -25536);
  EXPECT_TRUE(line.options.was_given(OptionField::FirstLabel));
  EXPECT_TRUE(line.options.was_given(OptionField::LabelCount));
  EXPECT_FALSE(line.options.was_given(OptionField::Lines));
  EXPECT_EQ(scan({"-F4294967296", "f"}, 1).options.first_label, 0);
  EXPECT_EQ(scan({"-F4294967295", "f"}, 1).options.first_label, -1);
  EXPECT_EQ(scan({"f"}, 1).options.first_label, 1);
}

// A check of the options together comes after every option was accepted,
// and its failure is the run's.
TEST(CommandLineTest, OptionsCheckedTogether) {
  auto wider_than_long = [](const Options& options) -> const char* {
    return options.label.columns > options.label.lines ? " wider than long" : nullptr;
  };
  auto scan_together = [&](std::vector<const char*> args) {
    args.insert(args.begin(), "prog");
    return scan_command_line(static_cast<int>(args.size()), args.data(),
                             CommandLineRules{kRules, 1, kStart, wider_than_long});
  };
  EXPECT_EQ(message_of(scan_together({"-L5", "-C6", "f"})), " wider than long");
  EXPECT_FALSE(scan_together({"-L5", "-C6", "f"}).runnable);
  EXPECT_TRUE(scan_together({"-L6", "-C5", "f"}).runnable);
  EXPECT_EQ(message_of(scan_together({"-L12", "-C5", "f"})), " too many lines");
}

// An option of no value is refused with anything after its letter; one of
// a text takes the rest of its argument as it stands, and is refused with
// none; the last label is kept in 32 bits.
TEST(CommandLineTest, OptionsOfNoValueAndOfAText) {
  constexpr OptionRule kMore[] = {
      {'T', OptionField::LastLabel, nullptr, nullptr},
      {'K', OptionField::NumberLabels, nullptr, " no value", OptionValue::None},
      {'Q', OptionField::CopiesField, nullptr, " no name", OptionValue::Text},
  };
  auto scan_more = [&](std::vector<const char*> args) {
    args.insert(args.begin(), "prog");
    args.push_back("f");
    return scan_command_line(static_cast<int>(args.size()), args.data(), CommandLineRules{kMore, 1, kStart, nullptr});
  };
  CommandLine given = scan_more({"-k", "-q Qty 2", "-T40000"});
  EXPECT_TRUE(given.runnable);
  EXPECT_TRUE(given.options.number_labels);
  EXPECT_EQ(std::string(given.options.copies_field), " Qty 2");
  EXPECT_EQ(given.options.last_label, 40000);
  EXPECT_TRUE(given.options.was_given(OptionField::LastLabel));
  EXPECT_TRUE(given.options.was_given(OptionField::CopiesField));

  CommandLine none = scan_more({});
  EXPECT_FALSE(none.options.number_labels);
  EXPECT_EQ(none.options.copies_field, nullptr);
  EXPECT_FALSE(none.options.was_given(OptionField::LastLabel));

  EXPECT_EQ(message_of(scan_more({"-K2"})), " no value");
  EXPECT_EQ(message_of(scan_more({"-K "})), " no value");
  EXPECT_EQ(message_of(scan_more({"-Q"})), " no name");
  EXPECT_FALSE(scan_more({"-Q"}).runnable);
}

TEST(CommandLineTest, FileNamesAsTheProgramTakesThem) {
  CommandLine one = scan({"a", "-L1", "b"}, 1);
  EXPECT_TRUE(one.runnable);
  EXPECT_EQ(std::string(one.names[0]), "b");
  EXPECT_EQ(one.names[1], nullptr);
  EXPECT_EQ(one.name_count, 2);
  EXPECT_FALSE(scan({"-L1"}, 1).runnable);

  CommandLine two = scan({"t", "-L1", "d"}, 2);
  EXPECT_TRUE(two.runnable);
  EXPECT_EQ(std::string(two.names[0]), "t");
  EXPECT_EQ(std::string(two.names[1]), "d");
  EXPECT_FALSE(scan({"t"}, 2).runnable);
  EXPECT_FALSE(scan({"t", "d", "e"}, 2).runnable);

  // A program that takes no file keeps no name and touches nothing else
  // for one: the message of the refused option before it stays.
  CommandLine none = scan({"-L12", "ignored"}, 0);
  EXPECT_FALSE(none.runnable);
  EXPECT_EQ(none.names[0], nullptr);
  EXPECT_EQ(none.names[1], nullptr);
  EXPECT_EQ(message_of(none), " too many lines");
  EXPECT_EQ(none.name_count, 1);
  EXPECT_TRUE(scan({"ignored", "-L1"}, 0).runnable);
}

// A letter's rules are checked in the table's order, the first failed one
// giving the message; a rule that takes written numbers alone refuses any
// other text, where the option number rule would read it as 0.
TEST(CommandLineTest, ALettersRulesAreCheckedInTurn) {
  static constexpr OptionRule kChecked[] = {
      {'L', OptionField::Lines, nonzero, " not a count", OptionValue::Number, is_written_number},
      {'L', OptionField::Lines, below_ten, " too many lines"},
      {'E', OptionField::CodePage, nullptr, " not a page", OptionValue::Number, is_written_number},
  };
  auto scan_checked = [](const char* option) {
    const char* argv[] = {"prog", option, "f"};
    return scan_command_line(3, argv, CommandLineRules{kChecked, 1, kStart, nullptr});
  };
  struct Case {
    const char* option;
    std::string message;  // "" for a good one
  };
  const Case cases[] = {{"-L5", ""},           {"-L+5", ""},           {"-L-5", ""},
                        {"-L12", " too many lines"}, {"-L0", " not a count"}, {"-L", " not a count"},
                        {"-L5x", " not a count"},  {"-L 5", " not a count"}, {"-Ejunk", " not a page"},
                        {"-E850", ""},             {"-E-", " not a page"}};
  for (const Case& c : cases) {
    CommandLine line = scan_checked(c.option);
    EXPECT_EQ(line.failed, !c.message.empty()) << c.option;
    if (!c.message.empty()) {
      EXPECT_EQ(message_of(line), c.message) << c.option;
    }
  }
  EXPECT_TRUE(is_written_number("007"));
  EXPECT_FALSE(is_written_number("+"));
  EXPECT_FALSE(is_written_number("1e3"));
}

// "-" alone is a bad option, or a file name for a program that reads
// standard input under it.
TEST(CommandLineTest, DashAloneIsANameWhereTheProgramSaysSo) {
  const char* argv[] = {"prog", "t", "-"};
  CommandLine line = scan_command_line(3, argv, CommandLineRules{kRules, 2, kStart, nullptr, true});
  EXPECT_TRUE(line.runnable);
  EXPECT_EQ(std::string(line.names[1]), "-");
  EXPECT_FALSE(scan_command_line(3, argv, CommandLineRules{kRules, 2, kStart, nullptr}).runnable);
}

TEST(CommandLineTest, TheNameAloneAsksForTheUsageOfAProgramThatTakesFiles) {
  EXPECT_TRUE(scan({}, 1).usage_asked);
  EXPECT_FALSE(scan({}, 1).runnable);
  EXPECT_FALSE(scan({"-L1"}, 1).usage_asked);
  EXPECT_FALSE(scan({}, 0).usage_asked);
  EXPECT_TRUE(scan({}, 0).runnable);
  // Argument zero is never an option.
  const char* argv[] = {"-X"};
  EXPECT_FALSE(scan_command_line(1, argv, CommandLineRules{kRules, 0, kStart, nullptr}).failed);
}

}  // namespace
