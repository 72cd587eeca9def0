#include "stikgrid/command_line.h"

#include <cstdint>

namespace stikgrid {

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

void print_usage(TextOutput& out, const char* program_name) {
  // The defaults shown are the program's own, never the options given with it.
  out.put(" Syntax: ");
  out.put(program_name);
  out.put(" [-L#] [-C#] [-B#] [-N#]\n   Where:\n     -L# is the number of text lines/label (def ");
  out.put_number(kStikgridDefaults.lines);
  out.put(")\n     -C# is the number of columns/label (def ");
  out.put_number(kStikgridDefaults.columns);
  out.put(")\n     -B# is the number of blank lines between labels (def ");
  out.put_number(kStikgridDefaults.blanks);
  out.put(")\n     -N# is the number of labels to print (def ");
  out.put_number(kStikgridDefaults.label_count);
  out.put(")\n");
}

}  // namespace stikgrid
