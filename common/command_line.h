// The command line of every program: options that are a letter and a number
// in one argument (-L5, -c60), and the file names among them.  Each program
// gives its options as a table of rules; this one scanner reads them all.
#ifndef STIK_COMMON_COMMAND_LINE_H
#define STIK_COMMON_COMMAND_LINE_H

#include <cstdint>
#include <span>

#include "common/label_settings.h"

// What a program's options set: the label's geometry and copy count, which
// every program takes.
struct Options {
  LabelSettings label;
};

// The value an option sets.
enum class OptionField : std::uint8_t { Lines, Columns, Blanks, LabelCount };

// One option of a program.  The value is read by the option number rule and
// stored before it is checked, so a refused value still replaces the field
// (the run does not go ahead anyway).
struct OptionRule {
  char letter;  // upper case; the lower case letter means the same
  OptionField field;
  // Whether the value may be run with; nullptr accepts every value.
  bool (*accepts)(std::int32_t value);
  // The line written after the usage text when the value is refused, or
  // nullptr for none.
  const char* message;
};

// How a program's command line is read.
struct CommandLineRules {
  std::span<const OptionRule> options;
  // The file names the program takes.  With none, arguments that are not
  // options are ignored; with one, the last one given is taken; with more,
  // exactly that many must be given.  A program that takes file names shows
  // its usage text when started with its name alone.
  int file_names;
  Options defaults;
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

// The field of options that field names.
std::int16_t& option_value(Options& options, OptionField field);

#endif
