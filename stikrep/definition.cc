#include "stikrep/definition.h"

#include "label/limits.h"
#include "label/printer_options.h"

namespace stikrep {

namespace {

constexpr long long kUsageNumbers[] = {kDefaults.lines, kDefaults.columns, kDefaults.blanks,
                                       kDefaults.label_count, MAX_LINES, MAX_COLUMNS};

}  // namespace

// Its messages share standard output with the labels, as they always have.
constinit const ProgramDefinition kProgram{
    "stikrep", {kPrinterOptions, 1, starting_options(kDefaults), nullptr}, {kPrinterUsage, {}, kUsageNumbers}, MessageStream::StandardOutput};

}  // namespace stikrep
