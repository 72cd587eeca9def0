#include "stikmerge/definition.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "label/list_options.h"

namespace stikmerge {

namespace {

constexpr const char* kSynopsis[] = {
    " Syntax: %s [-L#] [-C#] [-B#] [-N#] [-F#] [-E#] [-I#] [-A#] [-G#] [-T#] [-K] [-P] [-QName] template.lbl data.csv",
    "   Prints a label for each record of data.csv, the template's fields",
    "   {Name} filled from the record's, by the names its first line gives.",
};

// The list printers' options, and the field of the data that gives each
// record's copies.
constexpr auto kOptions = [] {
  std::array<OptionRule, std::size(kListOptions) + 1> rules{};
  std::copy(std::begin(kListOptions), std::end(kListOptions), rules.begin());
  rules.back() = {'Q', OptionField::CopiesField, nullptr, " -Q needs the name of a field", OptionValue::Text};
  return rules;
}();

// The list printers' usage lines, with the line of -Q after their options'.
constexpr auto kUsage = [] {
  std::array<const char*, std::size(kListUsage) + 1> lines{};
  std::size_t options_end = 0;
  while (!std::string_view(kListUsage[options_end]).starts_with("   Default")) ++options_end;
  std::size_t at = 0;
  for (const char* line : kListUsage) {
    if (at == options_end) lines[at++] = "     -QName is the field that gives each record's copies";
    lines[at++] = line;
  }
  return lines;
}();

}  // namespace

// It takes the list printers' options and -Q, and two files: the template
// and the data, which may be "-" for standard input.  Its messages go to standard error, so that standard output
// carries labels alone.
constinit const ProgramDefinition kProgram{"stikmerge",
                                           {kOptions, 2, kListStart, check_list_options, true},
                                           {kSynopsis, kUsage, kListUsageNumbers},
                                           MessageStream::StandardError};

}  // namespace stikmerge
