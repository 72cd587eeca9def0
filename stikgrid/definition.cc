#include "stikgrid/definition.h"

#include <cstdint>

namespace stikgrid {

namespace {

// Every value is accepted but 0; there are no upper limits.
constexpr OptionRule kOptions[] = {
    {'L', OptionField::Lines, is_nonzero, nullptr},
    {'C', OptionField::Columns, is_nonzero, nullptr},
    {'B', OptionField::Blanks, is_nonzero, nullptr},
    {'N', OptionField::LabelCount, is_nonzero, nullptr},
};

constexpr const char* kUsage[] = {
    " Syntax: %s [-L#] [-C#] [-B#] [-N#]",
    "   Where:",
    "     -L# is the number of text lines/label (def %d)",
    "     -C# is the number of columns/label (def %d)",
    "     -B# is the number of blank lines between labels (def %d)",
    "     -N# is the number of labels to print (def %d)",
};
constexpr long long kUsageNumbers[] = {kDefaults.lines, kDefaults.columns, kDefaults.blanks, kDefaults.label_count};

}  // namespace

// It reads no file: arguments that are not options are ignored.
constinit const ProgramDefinition kProgram{
    "stikgrid", {kOptions, 0, starting_options(kDefaults), nullptr}, {kUsage, {}, kUsageNumbers}, MessageStream::StandardOutput};

}  // namespace stikgrid
