#include "stikgrid/ruler.h"

#include <cstring>
#include <string_view>

void fill_ruler(char* row, std::size_t columns) {
  static constexpr char kGroup[] = "|----";
  constexpr std::size_t kGroupSize = sizeof kGroup - 1;
  for (std::size_t at = 0; at < columns; at += kGroupSize) {
    std::size_t left = columns - at;
    std::memcpy(row + at, kGroup, left < kGroupSize ? left : kGroupSize);
  }
}

void print_pattern(TextOutput& out, const LabelSettings& settings) {
  // One row, built once, for every row of every label.
  static char row[MAX_RULER_COLUMNS + 1];
  std::size_t columns = settings.columns > 0 ? static_cast<std::size_t>(settings.columns) : 0;
  fill_ruler(row, columns);
  row[columns] = '\n';
  std::string_view ruler_row(row, columns + 1);
  for (std::int16_t label = 0; label < settings.label_count; ++label) {
    if (settings.lines > 0) out.put_repeated(ruler_row, static_cast<std::uint64_t>(settings.lines));
    if (settings.blanks > 0) out.put_repeated("\n", static_cast<std::uint64_t>(settings.blanks));
  }
}
