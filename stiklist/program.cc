#include "stiklist/program.h"

#include "label/limits.h"
#include "label/printer_options.h"

namespace stiklist {

namespace {

constexpr long long kUsageNumbers[] = {kDefaults.lines, kDefaults.columns, kDefaults.blanks,
                                       kDefaults.label_count, MAX_LINES, MAX_COLUMNS};

}  // namespace

constinit const ProgramDefinition kProgram{
    "stiklist", {kPrinterOptions, 1, {kDefaults}}, {kPrinterUsage, kUsageNumbers}, MessageStream::StandardOutput};

}  // namespace stiklist
