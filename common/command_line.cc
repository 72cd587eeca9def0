#include "common/command_line.h"

namespace {

char upper_case(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

// The first rule of the option letter, or nullptr for a letter the program does
// not take (the terminating NUL of "-" alone included).
const OptionRule* rule_of(std::span<const OptionRule> rules, char letter) {
  if (letter == '\0') return nullptr;
  for (const OptionRule& rule : rules) {
    if (rule.letter == upper_case(letter)) return &rule;
  }
  return nullptr;
}

// Whether the option's value, written as text and read as value, passes
// rule's check.
bool passes(const OptionRule& rule, const char* text, std::int32_t value) {
  if (rule.accepts_text != nullptr && !rule.accepts_text(text)) return false;
  return rule.accepts == nullptr || rule.accepts(value);
}

}  // namespace

bool is_nonzero(std::int32_t value) { return value != 0; }

bool is_written_number(const char* text) {
  if (*text == '+' || *text == '-') ++text;
  if (*text < '0' || *text > '9') return false;
  while (*text >= '0' && *text <= '9') ++text;
  return *text == '\0';
}

std::int32_t set_option(Options& options, OptionField field, std::int32_t value) {
  options.given |= 1U << static_cast<unsigned>(field);
  std::int16_t narrow = low_16_bits(value);
  switch (field) {
    case OptionField::FirstLabel:
      return options.first_label = value;
    case OptionField::Lines:
      return options.label.lines = narrow;
    case OptionField::Columns:
      return options.label.columns = narrow;
    case OptionField::Blanks:
      return options.label.blanks = narrow;
    case OptionField::LabelCount:
      return options.label.label_count = narrow;
    case OptionField::CodePage:
      return options.code_page = narrow;
    case OptionField::Across:
      return options.across = narrow;
    case OptionField::InputCodePage:
      return options.input_code_page = narrow;
    case OptionField::LastLabel:
      return options.last_label = value;
    case OptionField::NumberLabels:
      options.number_labels = value != 0;
      return value;
    case OptionField::Preview:
    case OptionField::CopiesField:
      // A name, not a number: take_option keeps it.
      return value;
    case OptionField::Gap:
      break;
  }
  return options.gap = narrow;
}

void set_text_option(Options& options, OptionField field, const char* text) {
  set_option(options, field, 0);
  // The copies' field is the one option of a text.
  if (field == OptionField::CopiesField) options.copies_field = text;
}

namespace {

// Takes a file name: the last ones given are kept, the earlier ones moved
// out.
void take_name(CommandLine& line, const CommandLineRules& rules, const char* name) {
  if (rules.file_names > 0) {
    int kept = rules.file_names < kMaxFileNames ? rules.file_names : kMaxFileNames;
    for (int k = 1; k < kept; ++k) line.names[k - 1] = line.names[k];
    line.names[kept - 1] = name;
  }
  ++line.name_count;
}

// Applies an option, given with its leading "-"; a failure replaces any
// earlier one's message with its own, or with none.
void take_option(CommandLine& line, const CommandLineRules& rules, const char* option) {
  const OptionRule* rule = rule_of(rules.options, option[1]);
  if (rule == nullptr) {
    line.failed = true;
    line.message = nullptr;
    return;
  }
  const char* text = option + 2;
  bool refused = false;
  const char* message = rule->message;
  switch (rule->value) {
    case OptionValue::None:
      set_option(line.options, rule->field, 1);
      refused = *text != '\0';
      break;
    case OptionValue::Text:
      set_text_option(line.options, rule->field, text);
      refused = *text == '\0';
      break;
    case OptionValue::Number: {
      std::int32_t value = set_option(line.options, rule->field, option_number_wide(text));
      for (const OptionRule& check : rules.options) {
        if (check.letter != rule->letter || passes(check, text, value)) continue;
        refused = true;
        message = check.message;
        break;
      }
      break;
    }
  }
  if (refused) {
    line.failed = true;
    line.message = message;
  }
}

}  // namespace

CommandLine scan_command_line(int argc, const char* const* argv, const CommandLineRules& rules) {
  CommandLine line{rules.defaults, false, nullptr, {}, 0, false, false};
  for (int i = 1; i < argc; ++i) {
    bool dash_alone = argv[i][0] == '-' && argv[i][1] == '\0';
    if (argv[i][0] == '-' && !(dash_alone && rules.dash_is_a_name)) {
      take_option(line, rules, argv[i]);
    } else {
      take_name(line, rules, argv[i]);
    }
  }
  if (rules.check_together != nullptr && !line.failed) {
    if (const char* message = rules.check_together(line.options)) {
      line.failed = true;
      line.message = message;
    }
  }
  bool names_given = rules.file_names == 1 ? line.name_count >= 1 : line.name_count == rules.file_names;
  line.usage_asked = rules.file_names > 0 && argc <= 1;
  line.runnable = !line.failed && (rules.file_names == 0 || names_given);
  return line;
}
