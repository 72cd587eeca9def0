// Which labels of a list went out whole.  A list printer marks the output's
// position at the end of each label; when the output is lost, the marks up
// to what the output delivered, less what a pipe or a socket still held
// unread by the reader beyond it, tell how many copies reached the reader
// and the first label that may not have, so that a run started again from
// it leaves no gap (it may repeat the label the reader had begun).
#ifndef STIK_LABEL_LABEL_TALLY_H
#define STIK_LABEL_LABEL_TALLY_H

#include <cstddef>
#include <cstdint>

#include "common/text_output.h"

class LabelTally {
 public:
  // The marks kept until the output has delivered them.  A list of tiny
  // labels fills them before the output fills its block; the output is then
  // flushed early.
  static constexpr std::size_t kMarks = 4096;

  struct Count {
    long long copies;      // the copies printed up to here
    long long next_label;  // the label, by its number in the file, after them
  };

  constexpr LabelTally() = default;
  LabelTally(const LabelTally&) = delete;
  LabelTally& operator=(const LabelTally&) = delete;

  // Starts a list printed to labels at label first_label: nothing has gone
  // out yet.
  void start(TextOutput& labels, long long first_label);
  // Marks that the output, as far as it has been written, holds count.
  // Inline, as there is one a label.
  void mark(const Count& count) {
    std::uint64_t position = labels_->position();
    // A label that added nothing to the output ends where the one before
    // it did: one mark serves both.
    if (kept_ > 0) {
      Mark& last = marks_[(first_ + kept_ - 1) % kMarks];
      if (last.position == position) {
        last.count = count;
        return;
      }
    }
    if (kept_ == kMarks) free_a_mark();
    // Still full, the output is lost: nothing more goes out to mark.
    if (kept_ == kMarks) return;
    marks_[(first_ + kept_) % kMarks] = Mark{position, count};
    ++kept_;
  }
  // What went out whole: all that was marked, unless the output was lost.
  Count out();

 private:
  struct Mark {
    std::uint64_t position;
    Count count;
  };
  // Frees a mark of a full ring: those the output has delivered, once it
  // has delivered what it holds, or else by waiting for the reader.
  void free_a_mark();
  // Forgets the marks the output has delivered, keeping the last of them as
  // what went out.
  void release();
  // Makes room in a ring of marks that all lie beyond what the reader has
  // taken.
  void make_room();

  TextOutput* labels_ = nullptr;
  Count out_{0, 1};
  Mark marks_[kMarks] = {};
  std::size_t first_ = 0;  // the oldest mark kept, in the ring
  std::size_t kept_ = 0;
};

#endif
