// The ruler pattern that stikgrid fills its test labels with, and the
// printing of those labels.
#ifndef STIKGRID_RULER_H
#define STIKGRID_RULER_H

#include <cstddef>
#include <cstdint>

#include "common/label_settings.h"
#include "common/text_output.h"

namespace stikgrid {

// The widest row there can be: the largest signed 16-bit column count.
inline constexpr std::size_t MAX_RULER_COLUMNS = INT16_MAX;

// Writes columns characters of the ruler to row: "|" in every column that is
// a multiple of 5, counting from 0, and "-" in the others.
void fill_ruler(char* row, std::size_t columns);

// Writes label_count labels of lines ruler rows, each label followed by its
// blank lines, across labels side by side with gap columns between them,
// placed as the list printers place labels.  A negative value makes what it
// counts run no times; a negative width leaves each row its newline alone.
void print_pattern(TextOutput& out, const LabelSettings& settings, int across = 1, std::size_t gap = 0);

}  // namespace stikgrid

#endif
