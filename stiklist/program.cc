#include "stiklist/program.h"

#include <cstdint>

#include "common/code_page.h"
#include "label/limits.h"
#include "label/printer_options.h"

namespace stiklist {

namespace {

bool is_positive(std::int32_t label) { return label > 0; }
bool is_code_page(std::int32_t number) { return number == 0 || find_code_page(number) != nullptr; }

constexpr OptionRule kOptions[] = {
    kPrinterOptions[0],
    kPrinterOptions[1],
    kPrinterOptions[2],
    kPrinterOptions[3],
    {'F', OptionField::FirstLabel, is_positive, " First Label is Zero or Less"},
    {'E', OptionField::CodePage, is_code_page, " Code pages known: 0, 437, 850, 852, 858, 866, 1252"},
};

constexpr const char* kUsage[] = {
    " Syntax: %s [-L#] [-C#] [-B#] [-N#] [-F#] [-E#] filename.typ",
    "   Where:",
    "     -L# is the number of text lines on the label",
    "     -C# is the number of columns on the label",
    "     -B# is the number of blank lines between labels",
    "     -N# is the number of copies of each label",
    "     -F# is the number of the first label to print",
    "     -E# is the printer's code page, the file read as UTF-8:",
    "         437, 850, 852, 858, 866 or 1252; 0 reads it as it stands",
    "   Default values are L=%d, C=%d, B=%d, N=%d, F=%d, E=%d",
    "   Maximum values are L=%d, C=%d",
};
constexpr Options kStart = starting_options(kDefaults);
constexpr long long kUsageNumbers[] = {kDefaults.lines,    kDefaults.columns, kDefaults.blanks,
                                       kDefaults.label_count, kStart.first_label, kStart.code_page,
                                       MAX_LINES,          MAX_COLUMNS};

}  // namespace

// Its messages go to standard error, so that standard output carries labels
// alone, as a pipe to the printer must.
constinit const ProgramDefinition kProgram{
    "stiklist", {kOptions, 1, kStart, nullptr}, {kUsage, kUsageNumbers}, MessageStream::StandardError};

}  // namespace stiklist
