#include "label/labels_across.h"

#include <cstring>
#include <string_view>

void LabelsAcross::start(const LabelSettings& settings, int across, int gap) {
  across_ = across < 1 ? 1 : (across > kMaxAcross ? kMaxAcross : across);
  gap_ = gap > 0 ? static_cast<std::size_t>(gap) : 0;
  // The rows come from the image, held to its geometry.
  geometry_ = LabelImage::held_geometry(settings);
  filled_ = 0;
  copies_ = 0;
  counted_ = false;
}

int LabelsAcross::print(LabelImage& image, std::int16_t count, long long next_label) {
  if (across_ == 1) {
    int printed = image.print_copies(*labels_, count);
    copies_ += printed;
    tally_->mark(LabelTally::Count{copies_, next_label});
    return printed;
  }
  int printed = image.copies_to_print(count);
  bool cuts_logged = false;
  for (int copy = 0; copy < printed; ++copy) {
    // A label with a label to its right has its columns and no more: a
    // verbatim row wider than that is cut, and the cut is logged, once for
    // the label.
    bool hemmed = filled_ < across_ - 1;
    bool log_cuts = hemmed && !cuts_logged;
    cuts_logged = cuts_logged || hemmed;
    int row = 0;
    for (std::string_view text : image.rows()) {
      if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
      if (hemmed && text.size() > geometry_.columns) {
        if (log_cuts) log_->log_verbatim_cut(text);
        text = text.substr(0, geometry_.columns);
      }
      std::memcpy(cells_[filled_][row], text.data(), text.size());
      cell_sizes_[filled_][row] = text.size();
      ++row;
    }
    ++filled_;
    if (filled_ == across_) write_row();
  }
  // The label is out once the row that holds its last copy is.
  copies_ += printed;
  count_ = LabelTally::Count{copies_, next_label};
  counted_ = true;
  if (filled_ == 0) {
    tally_->mark(count_);
    counted_ = false;
  }
  return printed;
}

void LabelsAcross::write_row() {
  for (int row = 0; row < geometry_.lines; ++row) {
    // The places up to the last with something in this line: those before
    // it padded to their columns, with the gap after each; the last as it
    // stands, with no blanks after it, as a row has none of its own.
    int last = filled_ - 1;
    while (last >= 0 && cell_sizes_[last][row] == 0) --last;
    std::size_t size = 0;
    for (int place = 0; place <= last; ++place) {
      std::size_t cell = cell_sizes_[place][row];
      std::memcpy(line_ + size, cells_[place][row], cell);
      size += cell;
      if (place == last) break;
      std::size_t pad = geometry_.columns - cell + gap_;
      std::memset(line_ + size, ' ', pad);
      size += pad;
    }
    line_[size++] = '\n';
    labels_->put(std::string_view(line_, size));
  }
  labels_->put_repeated("\n", geometry_.blanks);
  filled_ = 0;
  if (counted_) {
    tally_->mark(count_);
    counted_ = false;
  }
}

void LabelsAcross::finish() {
  if (across_ > 1 && filled_ > 0) write_row();
}
