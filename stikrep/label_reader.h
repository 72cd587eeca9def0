// The label file reader: which lines of a label file make the label.
//
// A label starts at a line whose first character is printable and not ";"
// (a start line) and goes on with the lines that begin with a blank or any
// other byte (continuation lines).  Lines that begin with ";" are comments
// and empty lines are skipped.  The next start line ends the label, and
// nothing after it is read.
#ifndef STIKREP_LABEL_READER_H
#define STIKREP_LABEL_READER_H

#include <cstddef>

#include "common/label_settings.h"
#include "common/text_input.h"
#include "stikrep/label_image.h"
#include "stikrep/run_log.h"

// A read takes at most one less than this many characters of a line; the
// rest of a longer line comes in further reads, each a line of its own.
inline constexpr std::size_t LINE_BUFFER_SIZE = 200;

// Reads the first label of the file into image.  Lines past the label's
// lines are dropped, and the first of them is reported in the run log.
void read_label(TextInput& file, const LabelSettings& settings, LabelImage& image, RunLog& log);

#endif
