/*
 * Describes the command line as constant data: a table pairing each option letter with a range
 * check and its message, and the usage lines with the numbers that fill them. The small checks
 * judge one value each, while fits_across judges columns, across and gap together. kStart is built
 * from kDefaults, and the usage numbers are drawn from both, so the defaults shown are those the
 * program starts from.
 */
#include "stiklist/program.h"

#include <cstdint>

#include "common/code_page.h"
#include "label/labels_across.h"
#include "label/limits.h"
#include "label/printer_options.h"

namespace stiklist {

namespace {

bool is_positive(std::int32_t label) { return label > 0; }
// 0 is accepted without a lookup, as it names no page but has the file read as it stands.
bool is_code_page(std::int32_t number) { return number == 0 || find_code_page(number) != nullptr; }
bool is_across(std::int32_t across) { return across >= 1 && across <= LabelsAcross::kMaxAcross; }
bool is_gap(std::int32_t gap) { return gap >= 0; }

// The labels side by side and the gaps between them must fit the widest
// line; a negative width lays out as 0.
const char* fits_across(const Options& options) {
  long long columns = options.label.columns > 0 ? options.label.columns : 0;
  // Reckoned in long long, as the gap has no upper limit of its own. Three labels of 40 columns
  // with gaps of 2 take 3 * 40 + 2 * 2 = 124.
  long long width = options.across * columns + (options.across - 1) * static_cast<long long>(options.gap);
  return width > static_cast<long long>(LabelsAcross::kMaxLineWidth) ? " Labels Across Exceed 255 Columns" : nullptr;
}

// The first four rules are taken by index, so reordering kPrinterOptions changes which options are
// accepted here.
constexpr OptionRule kOptions[] = {
    kPrinterOptions[0],
    kPrinterOptions[1],
    kPrinterOptions[2],
    kPrinterOptions[3],
    {'F', OptionField::FirstLabel, is_positive, " First Label is Zero or Less"},
    {'E', OptionField::CodePage, is_code_page, " Code pages known: 0, 437, 850, 852, 858, 866, 1252"},
    {'A', OptionField::Across, is_across, " Labels Across must be 1 to 8"},
    {'G', OptionField::Gap, is_gap, " Gap is Negative"},
};

constexpr const char* kUsage[] = {
    " Syntax: %s [-L#] [-C#] [-B#] [-N#] [-F#] [-E#] [-A#] [-G#] filename.typ",
    "   Where:",
    "     -L# is the number of text lines on the label",
    "     -C# is the number of columns on the label",
    "     -B# is the number of blank lines between labels",
    "     -N# is the number of copies of each label",
    "     -F# is the number of the first label to print",
    "     -E# is the printer's code page, the file read as UTF-8:",
    "         437, 850, 852, 858, 866 or 1252; 0 reads it as it stands",
    "     -A# is the number of labels across the stock",
    "     -G# is the number of columns between labels across",
    "   Default values are L=%d, C=%d, B=%d, N=%d, F=%d, E=%d, A=%d, G=%d",
    "   Maximum values are L=%d, C=%d, A=%d",
};
constexpr Options kStart = starting_options(kDefaults);
// These fill the %d places of kUsage in order, eight defaults and then three maximums, so the two
// lists must change together.
constexpr long long kUsageNumbers[] = {
    kDefaults.lines,  kDefaults.columns, kDefaults.blanks, kDefaults.label_count, kStart.first_label,
    kStart.code_page, kStart.across,     kStart.gap,       MAX_LINES,             MAX_COLUMNS,
    LabelsAcross::kMaxAcross};

}  // namespace

// Its messages go to standard error, so that standard output carries labels
// alone, as a pipe to the printer must.
constinit const ProgramDefinition kProgram{
    "stiklist", {kOptions, 1, kStart, fits_across}, {kUsage, kUsageNumbers}, MessageStream::StandardError};

}  // namespace stiklist
