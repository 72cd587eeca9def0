// The largest label the label printers lay out, and the sizes of the buffers
// that follow from it.
#ifndef STIK_LABEL_LIMITS_H
#define STIK_LABEL_LIMITS_H

#include <cstddef>

inline constexpr int MAX_LINES = 20;    // the most text lines a label can have
inline constexpr int MAX_COLUMNS = 80;  // the widest a label can be
// A row holds up to 80 characters of text, a newline and the terminator.
inline constexpr std::size_t ROW_CAPACITY = 82;
// A read takes at most one less than this many characters of a line; the
// rest of a longer line comes in further reads, each a line of its own.
inline constexpr std::size_t LINE_BUFFER_SIZE = 200;

#endif
