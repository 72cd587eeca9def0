#include "common/program.h"

#include "common/file_io.h"

namespace {

constinit FileSink output_sink(1);
constinit TextOutput output(output_sink);

}  // namespace

TextOutput& start_program() {
  if (prepare_standard_streams() < 0) output_sink.abandon();
  return output;
}

const char* program_name(int argc, const char* const* argv, const char* fallback) {
  return argc > 0 && argv[0][0] != '\0' ? argv[0] : fallback;
}

int end_program(int status) { return output.finish() ? status : kStatusLost; }
