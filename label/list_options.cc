#include "label/list_options.h"

#include "common/code_page.h"

bool is_first_label(std::int32_t label) { return label > 0; }
bool is_known_code_page(std::int32_t number) { return number == 0 || find_code_page(number) != nullptr; }
bool is_labels_across(std::int32_t across) { return across >= 1 && across <= kMaxAcross; }
bool is_gap(std::int32_t gap) { return gap >= 0; }

const char* fits_labels_across(const Options& options) {
  // A negative width lays out as 0.
  auto columns = static_cast<long long>(count_of(options.label.columns));
  long long width = options.across * columns + (options.across - 1) * static_cast<long long>(options.gap);
  return width > static_cast<long long>(kMaxLineWidth) ? kAcrossTooWide.c_str() : nullptr;
}

const char* check_list_options(const Options& options) {
  if (const char* message = fits_labels_across(options)) return message;
  if (options.was_given(OptionField::LastLabel) && options.last_label < options.first_label) return kLastBeforeFirst;
  return nullptr;
}

StockLayout stock_layout(const Options& options, const LabelGeometry& geometry) {
  // The command line has refused what does not fit; what reaches the
  // printer is held to its buffers all the same.
  int across = options.across < 1 ? 1 : (options.across > kMaxAcross ? kMaxAcross : options.across);
  return StockLayout{geometry, across, count_of(options.gap)};
}
