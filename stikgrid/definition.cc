#include "stikgrid/definition.h"

#include <cstdint>

#include "label/list_options.h"

namespace stikgrid {

namespace {

// Every value is accepted but 0; there are no upper limits.  Labels across
// and the gap between them are the list printers' options, with their
// limits and messages.
constexpr OptionRule kOptions[] = {
    {'L', OptionField::Lines, is_nonzero, nullptr},
    {'C', OptionField::Columns, is_nonzero, nullptr},
    {'B', OptionField::Blanks, is_nonzero, nullptr},
    {'N', OptionField::LabelCount, is_nonzero, nullptr},
    kAcrossOption,
    kGapOptions[0],
    kGapOptions[1],
};

// Labels placed across must fit the widest line, as the list printers'
// must; a ruler one across, as stikgrid always printed it, may be as wide
// as its 16 bits count.
const char* fits_when_across(const Options& options) {
  if (!options.was_given(OptionField::Across) && !options.was_given(OptionField::Gap)) return nullptr;
  return fits_labels_across(options);
}

constexpr const char* kUsage[] = {
    " Syntax: %s [-L#] [-C#] [-B#] [-N#] [-A#] [-G#]",
    "   Where:",
    "     -L# is the number of text lines/label (def %d)",
    "     -C# is the number of columns/label (def %d)",
    "     -B# is the number of blank lines between labels (def %d)",
    "     -N# is the number of labels to print (def %d)",
    "     -A# is the number of labels across the stock, 1 to %d (def %d)",
    "     -G# is the number of columns between labels across (def %d)",
};
constexpr Options kStart = starting_options(kDefaults);
constexpr long long kUsageNumbers[] = {kDefaults.lines, kDefaults.columns, kDefaults.blanks, kDefaults.label_count,
                                       kMaxAcross,      kStart.across,     kStart.gap};

}  // namespace

// It reads no file: arguments that are not options are ignored.
constinit const ProgramDefinition kProgram{
    "stikgrid", {kOptions, 0, kStart, fits_when_across}, {kUsage, {}, kUsageNumbers}, MessageStream::StandardOutput};

}  // namespace stikgrid
