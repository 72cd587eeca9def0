// Labels side by side: stock that carries two or more labels across takes
// a row of labels at a time, each output line the rows of its labels side
// by side.  The stage between the label image and the labels' output: it
// takes each label's rows as the image laid them out, and nothing before it
// knows of rows of labels.  With one label across, the labels go out as the
// image prints them.
#ifndef STIK_LABEL_LABELS_ACROSS_H
#define STIK_LABEL_LABELS_ACROSS_H

#include <cstddef>
#include <cstdint>

#include "common/label_settings.h"
#include "common/text_output.h"
#include "label/label_image.h"
#include "label/label_tally.h"
#include "label/limits.h"
#include "label/run_log.h"

class LabelsAcross {
 public:
  static constexpr int kMaxAcross = 8;
  // The widest output line: the labels and the gaps between them.
  static constexpr std::size_t kMaxLineWidth = 255;

  // Writes to labels, logs the rows it cuts in log, and marks in tally what
  // the output holds as each row of labels goes out.
  constexpr LabelsAcross(TextOutput& labels, RunLog& log, LabelTally& tally)
      : labels_(&labels), log_(&log), tally_(&tally) {}
  LabelsAcross(const LabelsAcross&) = delete;
  LabelsAcross& operator=(const LabelsAcross&) = delete;

  // Takes the geometry: the labels' lines, columns and blank lines, across
  // of them side by side (1 to kMaxAcross) with gap columns between, which
  // together fit kMaxLineWidth.
  void start(const LabelSettings& settings, int across, int gap);
  // Prints count copies of the label the image holds, in the row of labels
  // after the ones before, and returns how many it prints.  Once they have
  // gone out, the tally is told that the output holds all the copies printed
  // so far and that next_label, by its number in the file, comes after them.
  int print(LabelImage& image, std::int16_t count, long long next_label);
  // Writes the last row of labels, its places past the last label left empty.
  void finish();

 private:
  // Writes the row of labels in the places filled so far.
  void write_row();

  TextOutput* labels_;
  RunLog* log_;
  LabelTally* tally_;
  int across_ = 1;
  std::size_t gap_ = 0;
  LabelImage::Geometry geometry_{0, 0, 0};
  int filled_ = 0;  // places of the row of labels taken
  long long copies_ = 0;
  // What the output holds once the row being filled has gone out.
  bool counted_ = false;
  LabelTally::Count count_{0, 1};
  // The rows of each label in the row of labels, without their newlines.
  char cells_[kMaxAcross][MAX_LINES][ROW_CAPACITY] = {};
  std::size_t cell_sizes_[kMaxAcross][MAX_LINES] = {};
  // A line of labels and gaps fits kMaxLineWidth; the last label's row may
  // be a verbatim one that runs past its columns, to a row's full width.
  char line_[kMaxLineWidth + ROW_CAPACITY] = {};
};

#endif
