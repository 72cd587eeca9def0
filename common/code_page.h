// The printers' code pages.  Label files are written in UTF-8, but a text
// printer prints one byte a character from the code page it is set to; a
// file is converted a line at a time, every character to one byte of the
// page, and what the run log says goes back to UTF-8 for the screen.
// Bytes 0x00-0x7F are ASCII in every page.  The tables behind these come
// from common/make_code_page_tables.py.
#ifndef STIK_COMMON_CODE_PAGE_H
#define STIK_COMMON_CODE_PAGE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/byte_stream.h"

struct CodePage;

// What the lookups give when there is no such character.
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The page a printer option names (437, 850, 852, 858, 866 or 1252), or
// nullptr for any other number, 0 (no conversion) included.
const CodePage* find_code_page(std::int32_t number);
std::int32_t code_page_number(const CodePage& page);
// The numbers of the pages there are, in ascending order, for a usage text.
std::span<const std::int32_t> code_page_numbers();

// The page's byte for a character, or -1 if the page lacks it.
int code_page_byte(const CodePage& page, char32_t code_point);
// The character of a byte, or kNoCharacter if the page leaves it undefined.
char32_t code_page_character(const CodePage& page, unsigned char byte);
// Whether a byte from 0x80 up is a letter, a digit or a symbol (Unicode's
// general categories L, N and S) in the page, so that a line beginning with
// it starts a label.  False for every byte below 0x80: the ASCII bytes keep
// the label file's own rule.
bool code_page_starts_label(const CodePage& page, unsigned char byte);
// What a character that the page lacks prints as: the nearest letters the
// page has, as its bytes (L for L with stroke, o for o acute on a page
// without it, "EUR" for the euro sign, none at all for a combining mark that
// composes with nothing), or nothing where it has no such letters and
// the character prints as "?".  They come from Unicode's decompositions and
// a table of the program's own, made by common/make_code_page_tables.py.
std::optional<std::string_view> code_page_substitute(const CodePage& page, char32_t code_point);
// The page's byte for the no-break space, or -1 if it has none.
int code_page_no_break_space(const CodePage& page);

// What base and mark compose to under canonical composition (as NFC
// composes them), or kNoCharacter; only compositions within the Basic
// Multilingual Plane are known.
char32_t compose(char32_t base, char32_t mark);
// Whether a character of the Basic Multilingual Plane is a letter (general
// category L); false for every character beyond it.
bool is_letter(char32_t code_point);

// A character that the page lacks, or an invalid sequence, and what was
// printed in its place: the printed bytes of the output from position (its
// nearest letters, "?" where it has none, or none at all).  The place in
// the output comes first, then what stood there in the text.
struct ConversionMark {
  std::size_t position;  // where what was printed in its place begins in the output
  std::size_t printed;   // how many bytes were printed in its place
  // The character, or for an invalid sequence its bytes, the first in the
  // highest place.
  char32_t code_point;
  bool invalid;  // an invalid sequence: code_point is its bytes
  std::uint8_t invalid_bytes = 0;  // how many bytes the invalid sequence has
};

enum class ConversionStop : std::uint8_t {
  Done,        // everything given was converted
  OutputFull,  // the output has no room for the next character
  MarksFull,   // the next character needs a mark and there is no room for it
};

struct Conversion {
  std::size_t consumed;  // bytes of the UTF-8 text used
  std::size_t produced;  // bytes of the output written
  std::size_t marked;    // marks written
  ConversionStop stop;
};

// Converts UTF-8 text to the page's bytes, one byte a character the page
// has.  A letter followed by combining marks is composed as NFC composes it
// (e + U+0301 is e acute): greedily, left to right, a mark at a time, for as
// long as the letter and the next mark compose at all; marks are not
// reordered.  A character the page lacks prints as its nearest letters
// (code_page_substitute), which may be more bytes than one or none; one
// without such letters, and each invalid sequence (each maximal subpart of
// one), becomes "?".  Each of them is recorded in marks with what printed
// in its place.  A composed letter the page lacks prints as its own nearest
// letters (o + U+030B as o double acute's), so that a letter prints the
// same whether it was written whole or apart.
//
// The text is whole (a line, without its line end): a sequence cut short by
// its end is one invalid sequence.
//
// Nothing is written outside out and marks: when either is full, the
// conversion stops before the character that does not fit, a letter and
// the marks composed onto it counting as one, whose letters are never cut;
// and a call with the rest of the text goes on as if it had not stopped.
// Bytes of out past those produced may have been written over.
Conversion convert_to_code_page(const CodePage& page, std::string_view text, std::span<char> out,
                                std::span<ConversionMark> marks);

// The quick way of converting the text most rows of Latin and Cyrillic
// addresses are: ASCII, and characters of two bytes in UTF-8 (U+0080 to
// U+07FF) that the page has and that compose with nothing, each one byte of
// the page.  A table of those characters is built for one page, once.
class PlainLetters {
 public:
  static constexpr std::size_t kNotPlain = static_cast<std::size_t>(-1);

  constexpr PlainLetters() = default;
  void build(const CodePage& page);
  // Converts text to out, which has room for text.size() bytes, as
  // convert_to_code_page would, and returns the bytes written; or returns
  // kNotPlain, with out written over, where text holds anything else.
  std::size_t convert(std::string_view text, char* out) const;

 private:
  // The page's byte for each character from U+0080, or 0 for one that is
  // not plain.
  std::uint8_t bytes_[0x800 - 0x80] = {};
};

// Whether the byte at position of a conversion's output is one of the
// letters printed in place of a character the page lacks (marks are a
// conversion's), as the quote of a curly quotation mark is: the label
// file's rules read it as text, not as the quote that makes a row verbatim.
bool printed_in_place(std::span<const ConversionMark> marks, std::size_t position);

// Turns what is written in the page's bytes into UTF-8 for another sink: a
// byte below 0x80 is passed on as it is, any other becomes its character
// (U+FFFD for a byte the page leaves undefined).  It goes out through a
// buffer of this sink's own, all of it before write returns.
class CodePageToUtf8Sink final : public ByteSink {
 public:
  static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

  constexpr CodePageToUtf8Sink(const CodePage& page, ByteSink& next) : page_(&page), next_(&next) {}
  CodePageToUtf8Sink(const CodePageToUtf8Sink&) = delete;
  CodePageToUtf8Sink& operator=(const CodePageToUtf8Sink&) = delete;
  ~CodePageToUtf8Sink() = default;

  // Returns size, or when the next sink fails, the bytes before those whose
  // characters it did not all take.
  std::size_t write(const char* data, std::size_t size) override;
  bool close() override { return next_->close(); }

 private:
  const CodePage* page_;
  ByteSink* next_;
  char buffer_[kBufferSize] = {};
};

#endif
