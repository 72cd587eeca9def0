// The command line of every program: options that are a letter and a number
// in one argument (-L5, -c60), and the file names among them.  Each program
// gives its options as a table of rules; this one scanner reads them all.
#ifndef STIK_COMMON_COMMAND_LINE_H
#define STIK_COMMON_COMMAND_LINE_H

#include <cstdint>
#include <span>

#include "common/label_settings.h"

// The value an option sets.
// Preview has no value of its own: that it was given is all it says.
enum class OptionField : std::uint8_t {
  Lines,
  Columns,
  Blanks,
  LabelCount,
  FirstLabel,
  CodePage,
  Across,
  Gap,
  LastLabel,
  NumberLabels,
  CopiesField,
  Preview,
  InputCodePage,
};

// What a program's options set: the label's geometry and copy count, which
// every program takes, and what the list printers take besides.  Each
// program takes the options its rules name; the others keep their starting
// values.
struct Options {
  LabelSettings label;
  std::int32_t first_label;  // the first label of a list to print (-F), kept in 32 bits
  std::int16_t code_page;    // the printer's code page (-E), 0 for none
  std::int16_t across;       // labels side by side (-A)
  std::int16_t gap;          // columns between labels side by side (-G)
  // The fields set on the command line, one bit each by OptionField.
  std::uint32_t given;
  std::int32_t last_label = 0;         // the last label of a list to print (-T), kept in 32 bits; 0 for none
  bool number_labels = false;          // each label's number printed on it (-K)
  const char* copies_field = nullptr;  // the field of the data that gives each label's copies (-Q), or none
  std::int16_t input_code_page = 0;    // the code page the files were saved in (-I), 0 for UTF-8

  bool was_given(OptionField field) const { return (given >> static_cast<unsigned>(field) & 1U) != 0; }
};

// The options a program starts from: its own label settings, and for the
// rest the first label, no code page, and one label across with a gap of 2
// should it be asked for more.
constexpr Options starting_options(const LabelSettings& label) { return Options{label, 1, 0, 1, 2, 0}; }

// What follows an option's letter: a number, nothing at all, or a text
// taken as it stands (a name).
enum class OptionValue : std::uint8_t { Number, None, Text };

// One option of a program.  A number is read by the option number rule,
// kept in 16 bits, or in 32 for the first and the last label, and stored
// before it is checked, so a refused value still replaces the field (the
// run does not go ahead anyway).  A letter may have several rules, each a
// check of its own with its own message: they are made in the order of the
// table, and the first the value fails is the one reported.  An option of
// no value is refused with its message when anything follows the letter,
// and one of a text when no text does; neither has a check of its own.
// The fields stand in the order the tables of rules give them in.
struct OptionRule {  // NOLINT(clang-analyzer-optin.performance.Padding)
  char letter;  // upper case; the lower case letter means the same
  OptionField field;
  // Whether the value may be run with; nullptr accepts every value.
  bool (*accepts)(std::int32_t value);
  // The line written after the usage text when the value is refused, or
  // nullptr for none.
  const char* message;
  OptionValue value = OptionValue::Number;
  // Whether the value as written may be read at all, checked first (a value
  // that cannot mean anything, such as text that is no number, is refused
  // with message); nullptr reads whatever follows the letter by the option
  // number rule, letters and all.
  bool (*accepts_text)(const char* text) = nullptr;
};

// Whether text is written as a number: an optional sign, then one digit or
// more, and nothing after them.
bool is_written_number(const char* text);

// The check of a count that may be anything but 0.
bool is_nonzero(std::int32_t value);

// How a program's command line is read.
struct CommandLineRules {
  std::span<const OptionRule> options;
  // The file names the program takes.  With none, arguments that are not
  // options are ignored; with one, the last one given is taken; with more,
  // exactly that many must be given.  A program that takes file names shows
  // its usage text when started with its name alone.
  int file_names;
  Options defaults;
  // A check of the options together, made once all are read and every one
  // was accepted: the message of the failure, or nullptr when they go
  // together.  nullptr for none.
  const char* (*check_together)(const Options& options);
  // Whether "-" alone is a file name, standing for standard input, rather
  // than an option without a letter (which is refused).
  bool dash_is_a_name = false;
};

inline constexpr int kMaxFileNames = 2;

// A command line as scanned.
struct CommandLine {
  Options options;
  // True once any option was unknown or refused; nothing clears it.
  bool failed;
  // The message of the last failure, or nullptr when it has none (an unknown
  // letter has none, and replaces an earlier failure's message).
  const char* message;
  // The last file names given, in order (nullptr where fewer were given),
  // and how many names were given in all.
  const char* names[kMaxFileNames];
  int name_count;
  // Only the program's name was given, to a program that takes file names:
  // the user asks for the usage text.
  bool usage_asked;
  // Whether the run may go ahead.
  bool runnable;
};

// Scans arguments 1 to argc - 1 by rules.  Argument zero is the program's
// name and never an option.
CommandLine scan_command_line(int argc, const char* const* argv, const CommandLineRules& rules);

// Stores value, read by the option number rule in 32 bits, in the field of
// options that field names, and returns the value as stored (a 16-bit field
// keeps its low 16 bits).
std::int32_t set_option(Options& options, OptionField field, std::int32_t value);
// Stores text, an argument's rest after its letter, in the field of options
// that field names; the text is the argument's own, which lives as long as
// the run.
void set_text_option(Options& options, OptionField field, const char* text);

#endif
