#include "stikrep/label_reader.h"

#include <cstdint>

namespace {

enum class LineKind { Comment, Empty, Start, Continuation };

// Classifies a line by its first byte as read.  The byte is taken as signed,
// so bytes from 0x80 up begin continuation lines, as space and the control
// characters do.
LineKind classify(const char* line) {
  if (line[0] == ';') return LineKind::Comment;
  if (line[0] == '\n') return LineKind::Empty;
  if (static_cast<signed char>(line[0]) > ' ') return LineKind::Start;
  return LineKind::Continuation;
}

}  // namespace

void read_label(TextInput& file, const LabelSettings& settings, LabelImage& image, RunLog& log) {
  char line[LINE_BUFFER_SIZE];
  bool started = false;
  bool exceeded_reported = false;
  std::int16_t row = -1;
  while (file.read_line(line, sizeof line)) {
    LineKind kind = classify(line);
    if (kind == LineKind::Comment || kind == LineKind::Empty) continue;
    if (kind == LineKind::Start) {
      if (started) return;
      started = true;
      image.clear_label();
      exceeded_reported = false;
      row = -1;
    } else if (!started) {
      continue;  // no label has begun for this line to belong to
    }
    // The row stops counting once it is past every row there can be, so a
    // label of any length cannot carry it round.
    if (row < MAX_LINES) ++row;
    char* text = line;
    while (*text == ' ' || *text == '\t') ++text;
    if (row < settings.lines && row < MAX_LINES) {
      image.store_line(row, text);
    } else if (!exceeded_reported) {
      log.log_lines_exceeded(image);
      exceeded_reported = true;
    }
  }
}
