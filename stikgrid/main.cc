// stikgrid: prints test labels filled with a ruler pattern, so that label
// stock can be lined up in the printer before real labels are printed.
#include "common/file_io.h"
#include "common/label_settings.h"
#include "common/text_output.h"
#include "stikgrid/command_line.h"
#include "stikgrid/ruler.h"

namespace {

using stikgrid::kStikgridDefaults;

FileSink output_sink(standard_output_fd());
TextOutput output(output_sink);

}  // namespace

int main(int argc, char** argv) {
  LabelSettings settings = kStikgridDefaults;
  int status = 0;
  if (stikgrid::scan_command_line(argc, argv, settings)) {
    print_pattern(output, settings);
  } else {
    // A program started with no name at all, or an empty one, is still stikgrid.
    stikgrid::print_usage(output, argc > 0 && argv[0][0] != '\0' ? argv[0] : "stikgrid");
    status = 1;
  }
  // A write to standard output that was lost, a full disk say, must not
  // pass for a good run.
  if (!output.finish()) status = 255;
  return status;
}
