#include "common/command_line.h"

namespace {

char upper_case(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

// The rule of the option letter, or nullptr for a letter the program does
// not take (the terminating NUL of "-" alone included).
const OptionRule* rule_of(std::span<const OptionRule> rules, char letter) {
  if (letter == '\0') return nullptr;
  for (const OptionRule& rule : rules) {
    if (rule.letter == upper_case(letter)) return &rule;
  }
  return nullptr;
}

}  // namespace

std::int16_t& option_value(Options& options, OptionField field) {
  switch (field) {
    case OptionField::Lines:
      return options.label.lines;
    case OptionField::Columns:
      return options.label.columns;
    case OptionField::Blanks:
      return options.label.blanks;
    case OptionField::LabelCount:
      break;
  }
  return options.label.label_count;
}

CommandLine scan_command_line(int argc, const char* const* argv, const CommandLineRules& rules) {
  CommandLine line{rules.defaults, false, nullptr, {}, 0, false, false};
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (argument[0] != '-') {
      // The last names given are kept, the earlier ones moved out.
      if (rules.file_names > 0) {
        int kept = rules.file_names < kMaxFileNames ? rules.file_names : kMaxFileNames;
        for (int k = 1; k < kept; ++k) line.names[k - 1] = line.names[k];
        line.names[kept - 1] = argument;
      }
      ++line.name_count;
      continue;
    }
    const OptionRule* rule = rule_of(rules.options, argument[1]);
    if (rule == nullptr) {
      line.failed = true;
      line.message = nullptr;
      continue;
    }
    std::int16_t& value = option_value(line.options, rule->field);
    value = option_number(argument + 2);
    if (rule->accepts != nullptr && !rule->accepts(value)) {
      line.failed = true;
      line.message = rule->message;
    }
  }
  bool names_given = rules.file_names == 1 ? line.name_count >= 1 : line.name_count == rules.file_names;
  line.usage_asked = rules.file_names > 0 && argc <= 1;
  line.runnable = !line.failed && (rules.file_names == 0 || names_given);
  return line;
}
