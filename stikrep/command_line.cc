#include "stikrep/command_line.h"

#include "stikrep/label_image.h"

void parse_option(const char* text, LabelSettings& settings, OptionError& error) {
  std::int16_t* field = option_field(settings, text[0]);
  if (field == nullptr) {
    error = OptionError::BadOption;
    return;
  }
  *field = option_number(text + 1);
  if (field == &settings.columns && *field > MAX_COLUMNS) {
    error = OptionError::MaxColumnsExceeded;
  } else if (field == &settings.lines && *field > MAX_LINES) {
    error = OptionError::MaxLinesExceeded;
  } else if (field == &settings.label_count && *field == 0) {
    error = OptionError::LabelCountZero;
  }
}

CommandLine scan_command_line(int argc, const char* const* argv) {
  CommandLine line{kStikrepDefaults, OptionError::None, 0};
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      parse_option(argv[i] + 1, line.settings, line.error);
    } else {
      line.label_file = i;
    }
  }
  return line;
}

void print_usage(TextOutput& out, const char* program_name) {
  out.put(" Syntax: ");
  out.put(program_name);
  out.put(
      " [-L#] [-C#] [-B#] [-N#] filename.typ\n"
      "   Where:\n"
      "     -L# is the number of text lines on the label\n"
      "     -C# is the number of columns on the label\n"
      "     -B# is the number of blank lines between labels\n"
      "     -N# is the number of labels to print\n");
  // The defaults and limits shown are the program's own, never the options
  // given with it.
  out.put("   Default values are L=");
  out.put_number(kStikrepDefaults.lines);
  out.put(", C=");
  out.put_number(kStikrepDefaults.columns);
  out.put(", B=");
  out.put_number(kStikrepDefaults.blanks);
  out.put(", N=");
  out.put_number(kStikrepDefaults.label_count);
  out.put("\n   Maximum values are L=");
  out.put_number(MAX_LINES);
  out.put(", C=");
  out.put_number(MAX_COLUMNS);
  out.put("\n");
}

const char* option_error_message(OptionError error) {
  switch (error) {
    case OptionError::MaxColumnsExceeded:
      return " Max Columns Exceeded\n";
    case OptionError::MaxLinesExceeded:
      return " Max Lines Exceeded\n";
    case OptionError::LabelCountZero:
      return " Label Count is Zero\n";
    case OptionError::None:
    case OptionError::BadOption:
      break;
  }
  return nullptr;
}
