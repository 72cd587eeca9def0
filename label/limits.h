// The limits of the label printers, stated once: the largest label they lay
// out, the lines they read, the rows of labels they print, and the sizes of
// the buffers that follow from them.  Messages and usage texts that name a
// limit are built from these.
#ifndef STIK_LABEL_LIMITS_H
#define STIK_LABEL_LIMITS_H

#include <cstddef>
#include <cstdint>

#include "common/utf8.h"

inline constexpr int MAX_LINES = 20;    // the most text lines a label can have
inline constexpr int MAX_COLUMNS = 80;  // the widest a label can be
// A row holds up to 80 characters of text, a newline and the terminator.
inline constexpr std::size_t ROW_CAPACITY = 82;
// A read takes at most one less than this many characters of a line; the
// rest of a longer line comes in further reads, each a line of its own
// (stikrep), or is dropped (the list printers).
inline constexpr std::size_t LINE_BUFFER_SIZE = 200;

// The characters kept of a line, and so of any row a source hands on.
inline constexpr std::size_t kMaxLineCharacters = LINE_BUFFER_SIZE - 1;
// The most bytes read of a line of UTF-8: enough for kMaxLineCharacters of
// the longest characters, so that a line cut there is longer than is kept.
inline constexpr std::size_t kMaxUtf8LineBytes = kMaxUtf8Length * (kMaxLineCharacters + 1);
// A verbatim row keeps at most this many characters, its newline aside.
inline constexpr std::size_t kMaxVerbatimColumns = MAX_COLUMNS + 1;

// Labels side by side: how many, and the widest output line they and the
// gaps between them may make.
inline constexpr int kMaxAcross = 8;
inline constexpr std::size_t kMaxLineWidth = 255;

// The most blank lines after a label: the largest signed 16-bit count.
inline constexpr std::size_t kMaxBlanks = INT16_MAX;

#endif
