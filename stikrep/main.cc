// stikrep: prints copies of a label read from a label file, laid out to the
// label's width, and records each run in "stikrep.log".
#include "common/file_io.h"
#include "common/text_input.h"
#include "common/text_output.h"
#include "stikrep/command_line.h"
#include "stikrep/label_image.h"
#include "stikrep/label_reader.h"
#include "stikrep/run_log.h"

namespace {

// The run's state, in static storage for the life of the process.
FileSink output_sink(standard_output_fd());
TextOutput output(output_sink);
LabelSettings settings;
FileSink log_sink(-1);
TextOutput log_output(log_sink);
RunLog run_log(log_output);
LabelImage image(settings, run_log, output);
FileSource label_source(-1);
TextInput label_file(label_source);

// Runs stikrep on its arguments and returns the exit status.  Everything
// meant for the user has been handed to output when it returns.
int run(int argc, const char* const* argv) {
  // A program started with no name at all, or an empty one, is still stikrep.
  const char* program_name = argc > 0 && argv[0][0] != '\0' ? argv[0] : "stikrep";
  CommandLine command = scan_command_line(argc, argv);
  if (command.label_file == 0 || command.error != OptionError::None) {
    print_usage(output, program_name);
    if (const char* message = option_error_message(command.error)) output.put(message);
    return 0;
  }
  settings = command.settings;
  const char* label_name = argv[command.label_file];

  int label_fd = open_for_reading(label_name);
  if (label_fd < 0) {
    output.put(" Cannot open ");
    output.put(label_name);
    output.put("\n");
    return 0;
  }
  // Creating the log empties it, so a label that is the log itself, under its
  // own name or another link to it, would be lost before it was read.
  int log_fd = names_open_file(RUN_LOG_NAME, label_fd) ? -1 : create_for_writing(RUN_LOG_NAME);
  if (log_fd < 0) {
    output.put(" Cannot create log file ");
    output.put(RUN_LOG_NAME);
    output.put("\n");
    return 0;
  }
  label_source = FileSource(label_fd);
  log_sink = FileSink(log_fd);

  run_log.log_parameters(settings);
  read_label(label_file, settings, image, run_log);
  label_source.close();
  image.print_copies(settings.label_count);
  run_log.log_labels_printed(image.labels_printed());
  return log_output.finish() ? 0 : 255;
}

}  // namespace

int main(int argc, char** argv) {
  int status = run(argc, argv);
  // A write to standard output that was lost, a full disk say, must not
  // pass for a good run.
  if (!output.finish()) status = 255;
  return status;
}
