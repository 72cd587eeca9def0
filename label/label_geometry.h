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

struct LabelGeometry {
  std::size_t lines = 0;    // from 0 to MAX_LINES
  std::size_t columns = 0;  // from 0 to MAX_COLUMNS
  std::size_t blanks = 0;   // from 0 to kMaxBlanks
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
