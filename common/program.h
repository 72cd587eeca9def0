// What every program's main does around its own work: the standard streams
// it writes its labels and its messages to, its command line and usage
// text, and the exit status once the output is closed.  A program is
// described once, as data; main starts it, calls the work and ends it.
#ifndef STIK_COMMON_PROGRAM_H
#define STIK_COMMON_PROGRAM_H

#include <cstdint>
#include <span>

#include "common/command_line.h"
#include "common/text_output.h"

// Exit statuses shared by the programs.
inline constexpr int kStatusDone = 0;     // the run did its work
inline constexpr int kStatusNotRun = 1;   // a message or the usage text says why
inline constexpr int kStatusLost = 255;   // output or the run log was lost

// A usage text: its lines, the synopsis's and then the rest, each followed
// by a newline, in which "%s" stands for the program's name and each "%d"
// for the next of numbers.
struct UsageText {
  std::span<const char* const> synopsis;
  std::span<const char* const> lines;
  std::span<const long long> numbers;
};

// Where a program writes its messages: the usage text and the reasons a run
// cannot go ahead.
enum class MessageStream : std::uint8_t { StandardOutput, StandardError };

struct ProgramDefinition {
  const char* name;  // the name it gives itself when started with none
  CommandLineRules command_line;
  UsageText usage;
  MessageStream messages;
};

// The streams a run writes to.  messages is labels itself for a program
// whose messages go to standard output.  labels goes to standard output;
// the work may attach it to a sink of its own (a stage before standard
// output) before it writes any label.
struct Streams {
  TextOutput& labels;
  TextOutput& messages;
};

struct ProgramStart {
  CommandLine command;
  Streams streams;
  // False when the run ended at its command line, with its usage text
  // written; status is then the exit status to end with.
  bool run;
  int status;
};

// Scans the command line, then prepares the standard streams (see
// prepare_standard_streams), and writes the usage text (and the message of the failure,
// if it has one) when the command line is not to be run.  Called once, first
// thing in main.
ProgramStart start_program(int argc, const char* const* argv, const ProgramDefinition& program);

// Writes usage to out, naming the program as name.
void put_usage(TextOutput& out, const UsageText& usage, const char* name);

// The name the program was started under, or fallback when it was started
// with no name or an empty one (as Linux passes for an empty vector).
const char* program_name(int argc, const char* const* argv, const char* fallback);

// Closes the standard streams and returns the exit status: status, unless
// anything written to them was lost, which a full disk or a closed pipe must
// not pass for a good run.
int end_program(int status);

#endif
