#include "common/program.h"

#include <string_view>

#include "common/file_io.h"

namespace {

constinit FileSink output_sink(1);
constinit TextOutput output;
constinit FileSink error_sink(2);
constinit TextOutput error(error_sink);
// Whether messages were given a stream of their own, to be closed too.
constinit bool messages_apart = false;

}  // namespace

void put_usage(TextOutput& out, const UsageText& usage, const char* name) {
  std::size_t next_number = 0;
  auto put_line = [&](const char* line) {
    std::string_view rest(line);
    for (std::size_t at = rest.find('%'); at != std::string_view::npos && at + 1 < rest.size(); at = rest.find('%')) {
      out.put(rest.substr(0, at));
      if (rest[at + 1] == 's') {
        out.put(name);
      } else if (rest[at + 1] == 'd' && next_number < usage.numbers.size()) {
        out.put_number(usage.numbers[next_number++]);
      }
      rest.remove_prefix(at + 2);
    }
    out.put(rest);
    out.put("\n");
  };
  for (const char* line : usage.synopsis) put_line(line);
  for (const char* line : usage.lines) put_line(line);
}

ProgramStart start_program(int argc, const char* const* argv, const ProgramDefinition& program) {
  // The options are read before anything is written, so that where the
  // labels go can depend on them: standard output unless the work sends
  // them elsewhere before it prints.
  CommandLine command = scan_command_line(argc, argv, program.command_line);
  // A standard error that was closed at start is the null device by now;
  // only a closed standard output is a lost one.
  if (prepare_standard_streams() < 0) output_sink.abandon();
  output.attach(output_sink);
  messages_apart = program.messages == MessageStream::StandardError;
  Streams streams{output, messages_apart ? error : output};
  ProgramStart start{command, streams, true, kStatusDone};
  if (!start.command.runnable) {
    put_usage(streams.messages, program.usage, program_name(argc, argv, program.name));
    if (start.command.message != nullptr) {
      streams.messages.put(start.command.message);
      streams.messages.put("\n");
    }
    start.run = false;
    start.status = start.command.usage_asked ? kStatusDone : kStatusNotRun;
  }
  return start;
}

const char* program_name(int argc, const char* const* argv, const char* fallback) {
  return argc > 0 && argv[0][0] != '\0' ? argv[0] : fallback;
}

int end_program(int status) {
  bool whole = output.finish();
  // A message that could not be written is a lost output too.
  if (messages_apart) whole = error.finish() && whole;
  return whole ? status : kStatusLost;
}
