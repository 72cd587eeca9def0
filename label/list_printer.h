// The output of a list printer: each label of a list printed, side by side
// as many across as the stock takes, with a tally of what went out whole, so
// that a list that stops short, or whose output is lost, says where to take
// it up again.  stiklist and stikmerge print through it.
#ifndef STIK_LABEL_LIST_PRINTER_H
#define STIK_LABEL_LIST_PRINTER_H

#include <cstdint>

#include "common/command_line.h"
#include "common/text_output.h"
#include "label/label_image.h"
#include "label/label_tally.h"
#include "label/labels_across.h"
#include "label/run_log.h"

class ListPrinter {
 public:
  // Prints to labels; logs its cuts in log.
  ListPrinter(TextOutput& labels, RunLog& log) : labels_(&labels), tally_(labels), across_(labels, log, tally_) {}
  ListPrinter(const ListPrinter&) = delete;
  ListPrinter& operator=(const ListPrinter&) = delete;

  // Takes the options: the labels' geometry and copies, labels across, and
  // the first label to print (the one the tally starts from).
  void start(const Options& options);
  // Whether label, by its number in the list, is one to print: none before
  // the first.
  bool wanted(long long label) const { return label >= first_; }
  // Prints the copies of the label the image holds, the list's label
  // numbered label.
  void print(LabelImage& image, long long label);
  // Whether the output is lost: nothing more can reach the printer.
  bool lost() const { return labels_->lost(); }

  struct End {
    long long printed;  // the copies printed, of the labels that went out whole
    long long resume;   // the label to take the list up again from, or 0
  };
  // Ends the list: the last row of labels is written out, and the count
  // and the label to resume from are settled.  stopped_at is the label the
  // list stopped at short of its end (it could not be read), or 0; a run
  // asked to stop by a signal stops after the last label it printed.
  End finish(long long stopped_at);

 private:
  TextOutput* labels_;
  LabelTally tally_;
  LabelsAcross across_;
  std::int16_t copies_ = 1;
  long long first_ = 1;
  long long printed_ = 0;
  long long last_ = 0;  // the last label printed, or 0
};

#endif
