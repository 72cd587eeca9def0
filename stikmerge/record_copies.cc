#include "stikmerge/record_copies.h"

#include <cstdint>

#include "stikmerge/header_fields.h"

RecordCopies record_copies(std::string_view field) {
  std::string_view text = trim_blanks(field);
  if (text.empty()) return RecordCopies{true, false, 0};
  // Gathered with a stop at the first value past the largest, so that no
  // number of digits can wrap it.
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return RecordCopies{false, false, 0};
    value = value * 10 + (c - '0');
    if (value > INT16_MAX) return RecordCopies{false, false, 0};
  }
  return RecordCopies{true, true, static_cast<std::int16_t>(value)};
}
