#include "stikgrid/ruler.h"

#include <cstring>
#include <string_view>

namespace stikgrid {

void fill_ruler(char* row, std::size_t columns) {
  static constexpr char kGroup[] = "|----";
  constexpr std::size_t kGroupSize = sizeof kGroup - 1;
  for (std::size_t at = 0; at < columns; at += kGroupSize) {
    std::size_t left = columns - at;
    std::memcpy(row + at, kGroup, left < kGroupSize ? left : kGroupSize);
  }
}

void print_pattern(TextOutput& out, const LabelSettings& settings) {
  if (settings.label_count <= 0) return;
  // One row, built once, for every row of every label.
  static char row[MAX_RULER_COLUMNS + 1];
  std::size_t columns = settings.columns > 0 ? static_cast<std::size_t>(settings.columns) : 0;
  fill_ruler(row, columns);
  row[columns] = '\n';
  std::string_view ruler_row(row, columns + 1);
  std::size_t lines = settings.lines > 0 ? static_cast<std::size_t>(settings.lines) : 0;
  std::size_t blanks = settings.blanks > 0 ? static_cast<std::size_t>(settings.blanks) : 0;
  auto count = static_cast<std::uint64_t>(settings.label_count);

  // Both factors are below 2^16, so the product cannot overflow.  A label
  // that the output repeats in whole blocks is built whole, once, and
  // written as many times as there are labels; its text is no longer than
  // its newlines expanded, and so fits a block.
  std::size_t label_size = lines * ruler_row.size() + blanks;
  if (TextOutput::repeats_in_blocks(label_size + lines + blanks)) {
    static char label[TextOutput::kBlockSize];
    for (std::size_t line = 0; line < lines; ++line) {
      std::memcpy(label + line * ruler_row.size(), ruler_row.data(), ruler_row.size());
    }
    std::memset(label + lines * ruler_row.size(), '\n', blanks);
    out.put_repeated(std::string_view(label, label_size), count);
    return;
  }
  for (std::uint64_t label = 0; label < count && !out.lost(); ++label) {
    out.put_repeated(ruler_row, lines);
    out.put_repeated("\n", blanks);
  }
}

}  // namespace stikgrid
