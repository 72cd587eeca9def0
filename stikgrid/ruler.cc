#include "stikgrid/ruler.h"

#include <cstring>
#include <string_view>

#include "label/label_geometry.h"
#include "label/label_printer.h"

namespace stikgrid {

namespace {

constinit LabelPrinter printer;

}  // namespace

void fill_ruler(char* row, std::size_t columns) {
  static constexpr char kGroup[] = "|----";
  constexpr std::size_t kGroupSize = sizeof kGroup - 1;
  for (std::size_t at = 0; at < columns; at += kGroupSize) {
    std::size_t left = columns - at;
    std::memcpy(row + at, kGroup, left < kGroupSize ? left : kGroupSize);
  }
}

void print_pattern(TextOutput& out, const LabelSettings& settings, int across, std::size_t gap) {
  if (settings.label_count <= 0) return;
  // One row, built once, for every row of every label.  The ruler's labels
  // are not held to what the label printers lay out: every 16-bit size
  // prints.
  static char row[MAX_RULER_COLUMNS + 1];
  std::size_t columns = count_of(settings.columns);
  fill_ruler(row, columns);
  row[columns] = '\n';
  LabelGeometry geometry{count_of(settings.lines), columns, count_of(settings.blanks)};
  printer.start(out, nullptr, StockLayout{geometry, across, gap});
  printer.print_uniform(std::string_view(row, columns + 1), geometry.lines,
                        static_cast<std::uint64_t>(settings.label_count));
}

}  // namespace stikgrid
