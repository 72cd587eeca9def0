/*
 * Reads a printer's arguments into settings, an error and the index of the label file, and writes
 * the usage text. scan_printer_command_line starts from the defaults and passes what follows each
 * leading "-" to parse_option, which touches the error only on a failure, so good options after a
 * bad one do not hide it.
 */
#include "label/printer_command_line.h"

#include "label/limits.h"

namespace {

// The line written after the usage text for error, or nullptr for none.
const char* option_error_message(OptionError error) {
  switch (error) {
    case OptionError::MaxColumnsExceeded:
      return " Max Columns Exceeded\n";
    case OptionError::MaxLinesExceeded:
      return " Max Lines Exceeded\n";
    case OptionError::LabelCountZero:
      return " Label Count is Zero\n";
    // A bad option has no line of its own, the usage text being the answer to it. With no default
    // case here, a compiler can warn of a new OptionError left out.
    case OptionError::None:
    case OptionError::BadOption:
      break;
  }
  return nullptr;
}

}  // namespace

void parse_option(const char* text, LabelSettings& settings, OptionError& error) {
  std::int16_t* field = option_field(settings, text[0]);
  if (field == nullptr) {
    error = OptionError::BadOption;
    return;
  }
  *field = option_number(text + 1);
  // The pointer tells which setting was just written, so each limit is held against its own field,
  // and blanks have none. The limit itself passes: only a value above MAX_COLUMNS fails.
  if (field == &settings.columns && *field > MAX_COLUMNS) {
    error = OptionError::MaxColumnsExceeded;
  } else if (field == &settings.lines && *field > MAX_LINES) {
    error = OptionError::MaxLinesExceeded;
  } else if (field == &settings.label_count && *field == 0) {
    error = OptionError::LabelCountZero;
  }
}

PrinterCommandLine scan_printer_command_line(int argc, const char* const* argv, const LabelSettings& defaults) {
  PrinterCommandLine line{defaults, OptionError::None, 0, argc <= 1};
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      parse_option(argv[i] + 1, line.settings, line.error);
    } else {
      // The last argument without a "-" wins, wherever it stands: after "a.txt -L5 b.txt" the
      // index is 3.
      line.label_file = i;
    }
  }
  return line;
}

void print_printer_usage(TextOutput& out, const char* program_name, const LabelSettings& defaults,
                         OptionError error) {
  out.put(" Syntax: ");
  out.put(program_name);
  out.put(
      " [-L#] [-C#] [-B#] [-N#] filename.typ\n"
      "   Where:\n"
      "     -L# is the number of text lines on the label\n"
      "     -C# is the number of columns on the label\n"
      "     -B# is the number of blank lines between labels\n"
      "     -N# is the number of labels to print\n");
  out.put("   Default values are L=");
  out.put_number(defaults.lines);
  out.put(", C=");
  out.put_number(defaults.columns);
  out.put(", B=");
  out.put_number(defaults.blanks);
  out.put(", N=");
  out.put_number(defaults.label_count);
  out.put("\n   Maximum values are L=");
  out.put_number(MAX_LINES);
  out.put(", C=");
  out.put_number(MAX_COLUMNS);
  out.put("\n");
  if (const char* message = option_error_message(error)) out.put(message);
}
