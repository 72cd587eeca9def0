// The label numbering stage (-K): a laid-out label on its way to the
// printer gets its number in the list, right-aligned at the end of its
// bottom row, so that the stock itself says where a list stopped.  It comes
// after the image, where each row's laid-out width is known: the number
// goes only where the row leaves room for it and a blank before it, and
// nothing of the label's own text is ever overwritten.  A label with no
// room is printed as it was laid out, and the log says so.
#ifndef STIK_LABEL_LABEL_NUMBERS_H
#define STIK_LABEL_LABEL_NUMBERS_H

#include <cstddef>
#include <span>
#include <string_view>

#include "label/label_geometry.h"
#include "label/label_row.h"
#include "label/limits.h"
#include "label/run_log.h"

inline constexpr std::string_view kNoRoomForNumber = " No room for the label number";

class LabelNumbers {
 public:
  constexpr LabelNumbers() = default;
  LabelNumbers(const LabelNumbers&) = delete;
  LabelNumbers& operator=(const LabelNumbers&) = delete;

  // Numbers labels of geometry's lines and columns, logging in log the
  // labels it cannot number.
  void start(const LabelGeometry& geometry, RunLog& log);

  // The rows of the label laid out in rows, with number at the end of the
  // bottom row, the last of the label's lines, when the row's text, a
  // blank and the number fit the label's columns; else rows as they are,
  // logged under the label's heading.  The rows returned are valid until
  // the next call.
  std::span<const LaidRow> numbered(std::span<const LaidRow> rows, long long number);

 private:
  LabelGeometry geometry_{0, 0, 0};
  RunLog* log_ = nullptr;
  LaidRow rows_[MAX_LINES] = {};
  char bottom_[MAX_COLUMNS] = {};
};

#endif
