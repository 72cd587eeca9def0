// Where labels come from: a label file, or a CSV file through a template.
// A source hands the rows of each label it reads to the rows' sink it was
// given (the code page's stage or the label image), finished: their kind,
// their text, what was cut.  What prints them is no concern of it.
#ifndef STIK_LABEL_LABEL_SOURCE_H
#define STIK_LABEL_LABEL_SOURCE_H

#include <cstdint>
#include <span>

#include "label/label_row.h"

class LabelSource {
 public:
  enum class Step : std::uint8_t {
    Label,  // a label was read, or passed over
    End,    // there are no more labels
    Fault,  // the source cannot go on; it has said why
  };

  // Reads the next label and hands its rows on; number is its number in
  // the list, which heads its entries in the log, or 0 for a lone label
  // whose entries have no heading.
  virtual Step read_label(long long number) = 0;
  // Passes over the next label, the list's label numbered number, unread
  // as far as it can.
  virtual Step skip_label(long long number) = 0;
  // The rows of the label read last, where the source laid them out
  // itself (PlainRows) rather than hand them to the image; none where it
  // handed them on.  Most labels of a list are laid out so.
  virtual std::span<const LaidRow> laid_rows() const { return {}; }
  // The copies to print of the label read last: asked, the copies the
  // command line asks of every label, unless the source's own data gives
  // the label's number of copies.
  virtual std::int16_t label_copies(std::int16_t asked) const { return asked; }

 protected:
  constexpr LabelSource() = default;
  ~LabelSource() = default;
};

#endif
