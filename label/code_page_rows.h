// The code page stage of a label's rows: text written in UTF-8 (a label
// file's lines, a template filled from a record) handed on with every
// character as one byte of the printer's code page, so that the image
// counts characters as it counts bytes.  Every source of labels goes
// through it when the printer's page is given, so that the text is
// converted in this one place.  The characters the page lacks, and bytes
// that are not UTF-8, become "?" and are marked on the row.
#ifndef STIK_LABEL_CODE_PAGE_ROWS_H
#define STIK_LABEL_CODE_PAGE_ROWS_H

#include <cstddef>

#include "common/code_page.h"
#include "label/label_row.h"
#include "label/limits.h"

class CodePageRows final : public RowSink {
 public:
  constexpr CodePageRows() = default;
  CodePageRows(const CodePageRows&) = delete;
  CodePageRows& operator=(const CodePageRows&) = delete;

  // Converts to page and hands the rows on to next.
  void attach(const CodePage& page, RowSink& next) {
    page_ = &page;
    next_ = &next;
  }

  void clear_label() override { next_->clear_label(); }
  // Converts at most what the row's line keeps after its lead; a row that
  // had more is cut.
  bool store_line(int row, const LabelRow& line) override;

 private:
  const CodePage* page_ = nullptr;
  RowSink* next_ = nullptr;
  char text_[kMaxLineCharacters] = {};
  ConversionMark marks_[kMaxLineCharacters] = {};
};

#endif
