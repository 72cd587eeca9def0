/*
 * Tests single option values: the largest lines and columns themselves pass, as does 0.
 */
#include "label/printer_options.h"

#include "label/limits.h"

bool fits_label_lines(std::int32_t lines) { return lines <= MAX_LINES; }
bool fits_label_columns(std::int32_t columns) { return columns <= MAX_COLUMNS; }
bool is_not_negative(std::int32_t value) { return value >= 0; }
