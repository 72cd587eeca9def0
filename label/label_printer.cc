#include "label/label_printer.h"

#include <algorithm>
#include <cstring>

#include "common/short_copy.h"

void LabelPrinter::start(TextOutput& labels, RunLog* log, const StockLayout& layout, long long first_label) {
  labels_ = &labels;
  log_ = log;
  layout_ = layout;
  // The command line refuses labels across that do not fit the widest
  // line; whatever reaches the printer is held to its buffers all the same.
  if (layout_.across < 1) layout_.across = 1;
  if (layout_.across > kMaxAcross) layout_.across = kMaxAcross;
  auto width = [&] { return static_cast<std::size_t>(layout_.across) * (layout_.label.columns + layout_.gap); };
  while (layout_.across > 1 && width() > kMaxLineWidth + layout_.gap) --layout_.across;
  if (layout_.label.lines > MAX_LINES) layout_.label.lines = MAX_LINES;
  first_label_ = first_label;
  printed_ = 0;
  copies_start_ = 0;
  copy_bytes_ = 0;
  copies_before_ = 0;
  copies_ = 0;
  filled_ = 0;
  counted_ = false;
  tally_.start(labels, first_label);
  if (listener_ != nullptr) listener_->stock(layout_);
}

void LabelPrinter::listen(PrintListener* listener) {
  listener_ = listener;
  if (listener_ != nullptr) listener_->stock(layout_);
}

std::size_t LabelPrinter::copy_size(std::span<const LaidRow> rows) const {
  std::size_t size = 2 * layout_.label.blanks;
  for (const LaidRow& row : rows) size += row.indent + row.text.size() + (row.ends_line ? 2 : 0);
  return size;
}

namespace {

// Writes count line ends, CR LF each, at out, and returns where they end:
// up to sixteen in one copy.
char* put_line_ends(char* out, std::size_t count) {
  static constexpr char kLineEnds[] = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  constexpr std::size_t kRun = (sizeof kLineEnds - 1) / 2;
  for (; count > kRun; count -= kRun) {
    std::memcpy(out, kLineEnds, 2 * kRun);
    out += 2 * kRun;
  }
  copy_short(out, kLineEnds, 2 * count);
  return out + 2 * count;
}

// Writes one line end at out, and returns where it ends.
char* put_line_end(char* out) {
  static constexpr char kLineEnd[2] = {'\r', '\n'};
  std::memcpy(out, kLineEnd, sizeof kLineEnd);
  return out + sizeof kLineEnd;
}

}  // namespace

char* LabelPrinter::lay_out_copy(std::span<const LaidRow> rows, char* out) const {
  // Held here, where the bytes written cannot touch them.
  const std::size_t blanks = layout_.label.blanks;
  for (const LaidRow& row : rows) {
    // A row's blanks go in a few stores of a fixed size; its text then
    // takes its place after them.
    if (row.indent > 0) {
      set_short(out, ' ', kIndentRun);
      if (row.indent > kIndentRun) std::memset(out, ' ', row.indent);
      out += row.indent;
    }
    std::string_view text = row.text;
    copy_short(out, text.data(), text.size());
    out += text.size();
    if (row.ends_line) out = put_line_end(out);
  }
  return put_line_ends(out, blanks);
}

int LabelPrinter::print(std::span<const LaidRow> rows, bool empty, std::int16_t count, long long next_label) {
  if (count <= 0) {
    count = 0;
  } else if (empty) {
    if (log_ != nullptr) log_->log_empty_label(count);
    count = 0;
  }
  // A label of no copies puts nothing out, but the list has passed it all
  // the same, and the tally is told.
  if (count > 0 && layout_.across > 1) {
    place_copies(rows, count, next_label - 1);
  } else if (count > 0) {
    put_copies(rows, count, next_label - 1);
  }
  printed_ += count;
  // A label is out once the row that holds its last copy is.
  count_ = LabelTally::Count{printed_, next_label};
  counted_ = true;
  if (filled_ == 0) {
    tally_.mark(count_);
    counted_ = false;
  }
  return count;
}

inline void LabelPrinter::put_copies(std::span<const LaidRow> rows, int count, long long label) {
  // The copy is laid out once, CR LF and all, where it goes out, and
  // repeated from there.
  copies_start_ = labels_->position();
  copies_before_ = printed_;
  copies_ = count;
  rows = rows.first(rows.size() < MAX_LINES ? rows.size() : MAX_LINES);
  if (listener_ != nullptr) {
    PlacedLabels placed{copies_start_, static_cast<std::uint64_t>(count), copy_size(rows), 1, {label}, {}};
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (rows[row].cut_logged) placed.cut_rows[0] |= 1U << row;
    }
    listener_->placed(placed);
  }
  // A copy fits a block (kMaxCopyBytes), so the room is always there.
  char* out = labels_->reserve(rows.size() * (ROW_CAPACITY + 1) + 2 * layout_.label.blanks + kIndentRun);
  std::size_t size = out != nullptr ? static_cast<std::size_t>(lay_out_copy(rows, out) - out) : 0;
  copy_bytes_ = size;
  if (size > 0) {
    labels_->commit(size);
    if (count > 1) labels_->repeat_committed(size, static_cast<std::uint64_t>(count) - 1);
  }
}

void LabelPrinter::place_copies(std::span<const LaidRow> rows, int count, long long label) {
  bool cuts_logged = false;
  for (int copy = 0; copy < count; ++copy) {
    // A label with a label to its right has its columns and no more: a
    // verbatim row wider than that is cut, and the cut is logged, once for
    // the label, unless the row was logged as cut when it was laid out.
    bool hemmed = filled_ < layout_.across - 1;
    bool log_cuts = hemmed && !cuts_logged && log_ != nullptr;
    cuts_logged = cuts_logged || hemmed;
    place_labels_[filled_] = label;
    place_cuts_[filled_] = lay_place(rows, hemmed, log_cuts);
    ++filled_;
    if (filled_ == layout_.across) write_row();
  }
}

inline std::uint32_t LabelPrinter::lay_place(std::span<const LaidRow> rows, bool hemmed, bool log_cuts) {
  // Each place begins a fixed pitch from the one before, as every label but
  // the last on the stock has its columns and the gap after it: a label's
  // rows are laid at once in the lines of the row of labels, each padded
  // to the next place.  The lines hold kMaxLineSize all the same, whatever
  // the layout.
  const std::size_t columns = layout_.label.columns;
  const std::size_t pitch = columns + layout_.gap;
  const std::size_t place_start = std::min(static_cast<std::size_t>(filled_) * pitch, kMaxLineSize);
  const std::size_t place_end = std::min(place_start + pitch, kMaxLineSize);
  const std::size_t lines = layout_.label.lines;
  const std::size_t laid = rows.size() < lines ? rows.size() : lines;
  // The place is blank to its end, in every line of the label; each row's
  // text then takes its place in it, after the row's blanks.  A line runs
  // to the end of the last text in it, and a new row of labels has none.
  for (std::size_t row = 0; row < lines; ++row) set_short(lines_[row] + place_start, ' ', place_end - place_start);
  if (filled_ == 0) std::fill_n(line_ends_ + laid, lines - laid, std::size_t{0});
  std::uint32_t cuts = 0;
  for (std::size_t row = 0; row < laid; ++row) {
    std::string_view text = rows[row].text;
    const std::size_t indent = rows[row].indent;
    bool cut = rows[row].cut_logged;
    // A centred row fits its columns, blanks and all; a verbatim one, which
    // has none, may not.
    if (hemmed && indent + text.size() > columns) {
      if (log_cuts && !cut) log_->log_verbatim_cut(text);
      text = std::string_view(text.data(), indent < columns ? columns - indent : 0);
      cut = true;
    }
    std::size_t text_start = std::min(place_start + indent, kMaxLineSize);
    std::size_t kept = std::min(text.size(), kMaxLineSize - text_start);
    if (text_start + kept > place_start) {
      copy_short(lines_[row] + text_start, text.data(), kept);
      line_ends_[row] = text_start + kept;
    } else if (filled_ == 0) {
      line_ends_[row] = 0;
    }
    cuts |= static_cast<std::uint32_t>(cut ? 1U : 0U) << row;
  }
  return cuts;
}

std::size_t LabelPrinter::lay_line(std::span<const std::string_view> cells) {
  int last = static_cast<int>(cells.size()) - 1;
  while (last >= 0 && cells[static_cast<std::size_t>(last)].empty()) --last;
  std::size_t size = 0;
  for (int place = 0; place <= last; ++place) {
    std::string_view cell = cells[static_cast<std::size_t>(place)];
    // Only the last place's row may run past its columns; every line is
    // held to the line's buffer all the same.
    std::size_t room = kMaxLineSize - 1 - size;
    std::size_t kept = cell.size() < room ? cell.size() : room;
    std::memcpy(line_ + size, cell.data(), kept);
    size += kept;
    if (place == last) break;
    std::size_t pad = cell.size() < layout_.label.columns ? layout_.label.columns - cell.size() : 0;
    pad += layout_.gap;
    room = kMaxLineSize - 1 - size;
    if (pad > room) pad = room;
    std::memset(line_ + size, ' ', pad);
    size += pad;
  }
  line_[size++] = '\n';
  return size;
}

void LabelPrinter::write_row() {
  // Each line runs to the end of the last label with something in it, and
  // ends in CR LF; the blank lines follow.
  const std::size_t lines = layout_.label.lines;
  const std::size_t blanks = layout_.label.blanks;
  std::size_t size = 2 * blanks;
  for (std::size_t row = 0; row < lines; ++row) size += line_ends_[row] + 2;
  if (listener_ != nullptr) {
    PlacedLabels placed{labels_->position(), 1, size, filled_, {}, {}};
    for (int place = 0; place < filled_; ++place) {
      placed.labels[place] = place_labels_[place];
      placed.cut_rows[place] = place_cuts_[place];
    }
    listener_->placed(placed);
  }
  // A row of labels fits a block, so the room is always there.
  if (char* out = labels_->reserve(size); out != nullptr) {
    for (std::size_t row = 0; row < lines; ++row) {
      copy_short(out, lines_[row], line_ends_[row]);
      out = put_line_end(out + line_ends_[row]);
    }
    put_line_ends(out, blanks);
    labels_->commit(size);
  }
  filled_ = 0;
  if (counted_) {
    tally_.mark(count_);
    counted_ = false;
  }
}

void LabelPrinter::print_uniform(std::string_view row, std::size_t lines, std::uint64_t count) {
  std::size_t blanks = layout_.label.blanks;
  if (layout_.across > 1) {
    // Each line of a row of labels is the same, the row once in every
    // place filled: whole rows of labels, then the places of the last.
    std::string_view text = row.ends_with('\n') ? row.substr(0, row.size() - 1) : row;
    std::string_view cells[kMaxAcross];
    for (std::string_view& cell : cells) cell = text;
    auto across = static_cast<std::uint64_t>(layout_.across);
    for (std::uint64_t label = 0; label < count && !labels_->lost(); label += across) {
      std::uint64_t places = count - label < across ? count - label : across;
      std::size_t line = lay_line(std::span<const std::string_view>(cells, static_cast<std::size_t>(places)));
      labels_->put_repeated(std::string_view(line_, line), lines);
      labels_->put_repeated("\n", blanks);
    }
    return;
  }
  // A label that the output repeats in whole blocks is built whole, once,
  // and written as many times as there are labels; its text is no longer
  // than its line ends expanded, and so fits a block.
  std::size_t label_size = lines * row.size() + blanks;
  if (TextOutput::repeats_in_blocks(label_size + lines + blanks)) {
    static char label[TextOutput::kBlockSize];
    for (std::size_t line = 0; line < lines; ++line) std::memcpy(label + line * row.size(), row.data(), row.size());
    std::memset(label + lines * row.size(), '\n', blanks);
    labels_->put_repeated(std::string_view(label, label_size), count);
    return;
  }
  for (std::uint64_t label = 0; label < count && !labels_->lost(); ++label) {
    labels_->put_repeated(row, lines);
    labels_->put_repeated("\n", blanks);
  }
}

void LabelPrinter::put_raw(std::string_view bytes) { labels_->put_raw(bytes); }

LabelPrinter::End LabelPrinter::finish(long long stopped_at) {
  if (layout_.across > 1 && filled_ > 0) write_row();
  labels_->flush();
  // A pipe or a socket may still hold labels that a reader about to go
  // would never take: a list's count waits until it has them.
  if (stopped_at >= 0) labels_->wait_for_reader(0);
  // A list that stopped short resumes at the label it stopped at, or at the
  // first wanted; one whose output was lost at the first label that may not
  // have gone out whole.
  End end{printed_, stopped_at > 0 ? (stopped_at > first_label_ ? stopped_at : first_label_) : 0};
  if (stopped_at < 0) end.resume = 0;
  if (labels_->lost()) {
    LabelTally::Count out = tally_.out();
    end = End{out.copies, out.next_label};
  }
  return end;
}

long long LabelPrinter::copies_out() const {
  if (!labels_->lost() || copy_bytes_ == 0) return printed_;
  // The output holds the copies one after another from where they began,
  // so those whose bytes all went out are as many as fit whole in what it
  // delivered beyond that.
  std::uint64_t delivered = labels_->delivered();
  std::uint64_t beyond = delivered > copies_start_ ? delivered - copies_start_ : 0;
  auto whole = static_cast<long long>(beyond / copy_bytes_);
  return copies_before_ + (whole < copies_ ? whole : copies_);
}
