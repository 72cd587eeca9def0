// The options that the label printers (stikrep and the list printers)
// share: the label's geometry, held to the largest label they lay out, and
// the copy count, which may not be 0.  Each refused value has the message written after the
// usage text.
#ifndef STIK_LABEL_PRINTER_OPTIONS_H
#define STIK_LABEL_PRINTER_OPTIONS_H

#include <cstdint>

#include "common/command_line.h"

bool fits_label_lines(std::int32_t lines);
bool fits_label_columns(std::int32_t columns);
bool is_not_negative(std::int32_t value);

inline constexpr OptionRule kPrinterOptions[] = {
    {'L', OptionField::Lines, fits_label_lines, " Max Lines Exceeded"},
    {'C', OptionField::Columns, fits_label_columns, " Max Columns Exceeded"},
    {'B', OptionField::Blanks, nullptr, nullptr},
    {'N', OptionField::LabelCount, is_nonzero, " Label Count is Zero"},
};

// The lines of the label printers' usage text: %s is the program's name,
// the numbers are the program's defaults (lines, columns, blanks, count)
// and then the largest lines and columns.
inline constexpr const char* kPrinterUsage[] = {
    " Syntax: %s [-L#] [-C#] [-B#] [-N#] filename.typ",
    "   Where:",
    "     -L# is the number of text lines on the label",
    "     -C# is the number of columns on the label",
    "     -B# is the number of blank lines between labels",
    "     -N# is the number of labels to print",
    "   Default values are L=%d, C=%d, B=%d, N=%d",
    "   Maximum values are L=%d, C=%d",
};

#endif
