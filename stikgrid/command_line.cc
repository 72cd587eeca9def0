/*
 * Reads the program's options over its defaults, and writes the usage text, which shows those same
 * defaults.
 */
#include "stikgrid/command_line.h"

#include <cstdint>

namespace stikgrid {

CommandLine scan_command_line(int argc, const char* const* argv) {
  CommandLine line{kDefaults, true};
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') continue;
    // field points into line.settings, so the number lands there directly: in -L12 the letter L
    // picks the field and the text from 12 on is its number.
    std::int16_t* field = option_field(line.settings, argv[i][1]);
    if (field == nullptr) {
      line.good = false;
      continue;
    }
    *field = option_number(argv[i] + 2);
    // The zero stays in the settings and the scan goes on, so a caller has to check good before
    // using them.
    if (*field == 0) line.good = false;
  }
  return line;
}

void print_usage(TextOutput& out, const char* program_name) {
  // The defaults shown are the program's own, never the options given with it.
  out.put(" Syntax: ");
  out.put(program_name);
  out.put(" [-L#] [-C#] [-B#] [-N#]\n   Where:\n     -L# is the number of text lines/label (def ");
  out.put_number(kDefaults.lines);
  out.put(")\n     -C# is the number of columns/label (def ");
  out.put_number(kDefaults.columns);
  out.put(")\n     -B# is the number of blank lines between labels (def ");
  out.put_number(kDefaults.blanks);
  out.put(")\n     -N# is the number of labels to print (def ");
  out.put_number(kDefaults.label_count);
  out.put(")\n");
}

}  // namespace stikgrid
