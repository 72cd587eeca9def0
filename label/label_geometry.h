// The geometry labels are laid out and printed with, held to what the label
// printers can lay out.  It is held here once, for the image that lays the
// rows out and the printer that prints them.
#ifndef STIK_LABEL_LABEL_GEOMETRY_H
#define STIK_LABEL_LABEL_GEOMETRY_H

#include <cstddef>
#include <cstdint>

#include "common/label_settings.h"
#include "label/limits.h"

// A count that may have been given negative: a negative one counts nothing.
constexpr std::size_t count_of(std::int32_t value) { return value > 0 ? static_cast<std::size_t>(value) : 0; }

// The label printers hold lines to MAX_LINES and columns to MAX_COLUMNS;
// stikgrid's ruler labels may be as large as 16 bits count.
struct LabelGeometry {
  std::size_t lines = 0;
  std::size_t columns = 0;
  std::size_t blanks = 0;  // at most kMaxBlanks
};

// The geometry of settings as a label printer holds it: lines and columns
// no more than the image has, and none where a negative number was given.
constexpr LabelGeometry held_geometry(const LabelSettings& settings) {
  std::size_t lines = count_of(settings.lines);
  std::size_t columns = count_of(settings.columns);
  return LabelGeometry{lines < MAX_LINES ? lines : std::size_t{MAX_LINES},
                       columns < MAX_COLUMNS ? columns : std::size_t{MAX_COLUMNS}, count_of(settings.blanks)};
}

#endif
