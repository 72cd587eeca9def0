// stikgrid: prints test labels filled with a ruler pattern, so that label
// stock can be lined up in the printer before real labels are printed.
#include "common/file_io.h"
#include "common/label_settings.h"
#include "common/text_output.h"
#include "stikgrid/ruler.h"

namespace {

constexpr LabelSettings kStikgridDefaults{8, 40, 1, 5};

FileSink output_sink(standard_output_fd());
TextOutput output(output_sink);

void print_usage(const char* program_name) {
  output.put(" Syntax: ");
  output.put(program_name);
  output.put(" [-L#] [-C#] [-B#] [-N#]\n   Where:\n     -L# is the number of text lines/label (def ");
  output.put_number(kStikgridDefaults.lines);
  output.put(")\n     -C# is the number of columns/label (def ");
  output.put_number(kStikgridDefaults.columns);
  output.put(")\n     -B# is the number of blank lines between labels (def ");
  output.put_number(kStikgridDefaults.blanks);
  output.put(")\n     -N# is the number of labels to print (def ");
  output.put_number(kStikgridDefaults.label_count);
  output.put(")\n");
}

// Scans the command line into settings.  Returns false if any option was bad
// or read as 0; arguments that are not options are ignored.
bool scan_command_line(int argc, const char* const* argv, LabelSettings& settings) {
  bool good = true;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') continue;
    std::int16_t* field = option_field(settings, argv[i][1]);
    if (field == nullptr) {
      good = false;
      continue;
    }
    *field = option_number(argv[i] + 2);
    if (*field == 0) good = false;
  }
  return good;
}

}  // namespace

int main(int argc, char** argv) {
  LabelSettings settings = kStikgridDefaults;
  int status = 0;
  if (scan_command_line(argc, argv, settings)) {
    print_pattern(output, settings);
  } else {
    // A program started with no name at all, or an empty one, is still stikgrid.
    print_usage(argc > 0 && argv[0][0] != '\0' ? argv[0] : "stikgrid");
    status = 1;
  }
  // A write to standard output that was lost, a full disk say, must not
  // pass for a good run.
  if (!output.finish()) status = 255;
  return status;
}
