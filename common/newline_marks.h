// Finds every newline of a block of text in one pass, as a bit a byte, so
// that a reader passing over short lines goes from one to the next with no
// search of its own.
#ifndef STIK_COMMON_NEWLINE_MARKS_H
#define STIK_COMMON_NEWLINE_MARKS_H

#include <cstddef>
#include <cstdint>

// Sets bit i % 64 of marks[i / 64] for each newline data[i], and clears the
// bit of every other byte, for i below size; the bits of the last word
// beyond size are cleared too.  marks has room for (size + 63) / 64 words.
// Where the processor can compare many bytes at once this does, in a file
// of its own; elsewhere it is mark_newlines_plain.
void mark_newlines(const char* data, std::size_t size, std::uint64_t* marks);
// The same eight bytes at a time in plain C++, on any processor.
void mark_newlines_plain(const char* data, std::size_t size, std::uint64_t* marks);

#endif
