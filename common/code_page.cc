#include "common/code_page.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/code_page_tables.h"
#include "common/utf8.h"

namespace {

constexpr char kReplacement = '?';
constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr std::uint64_t kTopBits = 0x8080808080808080u;

// Where in a word of eight bytes, read from memory, the first byte with its
// top bit set stands; top holds the top bits of the word and is not 0.
std::size_t first_top_bit(std::uint64_t top) {
  int bit = std::endian::native == std::endian::little ? std::countr_zero(top) : std::countl_zero(top);
  return static_cast<std::size_t>(bit) / 8;
}

// Copies the run of ASCII that in begins with, up to size bytes, to out and
// returns its length.  The runs of a label are short, so they are copied
// eight bytes at a time as they are found, the last eight overlapping those
// before; bytes of out after the run, up to size, may be written over.
std::size_t copy_ascii(const char* in, std::size_t size, char* out) {
  if (size < 8) {
    std::size_t i = 0;
    while (i < size && static_cast<unsigned char>(in[i]) < 0x80) {
      out[i] = in[i];
      ++i;
    }
    return i;
  }
  for (std::size_t i = 0;; i += 8) {
    if (i + 8 > size) i = size - 8;
    std::uint64_t word = 0;
    std::memcpy(&word, in + i, 8);
    std::memcpy(out + i, &word, 8);
    if ((word & kTopBits) != 0) return i + first_top_bit(word & kTopBits);
    if (i + 8 == size) return size;
  }
}

// Whether a character is second in any composition pair.
bool may_compose(char32_t mark) {
  if (mark > 0xFFFF) return false;
  std::size_t within = mark % kMarkBlockSize;
  return ((kMarkBlocks[kMarkBlockOf[mark / kMarkBlockSize]][within >> 3] >> (within & 7)) & 1) != 0;
}

}  // namespace

const CodePage* find_code_page(std::int32_t number) {
  for (const CodePage& page : kCodePages) {
    if (page.number == number) return &page;
  }
  return nullptr;
}

std::int32_t code_page_number(const CodePage& page) { return page.number; }

std::span<const std::int32_t> code_page_numbers() { return kCodePageNumbers; }

int code_page_byte(const CodePage& page, char32_t code_point) {
  if (code_point < 0x80) return static_cast<int>(code_point);
  if (code_point >= kPageCharacterLimit) return -1;
  std::uint8_t byte = kByteBlocks[page.byte_blocks[code_point / kCharacterBlockSize]][code_point % kCharacterBlockSize];
  return byte != 0 ? byte : -1;
}

char32_t code_page_character(const CodePage& page, unsigned char byte) {
  if (byte < 0x80) return byte;
  std::uint16_t code_point = page.upper_half[byte - 0x80];
  return code_point != 0 ? code_point : kNoCharacter;
}

bool code_page_starts_label(const CodePage& page, unsigned char byte) {
  if (byte < 0x80) return false;
  unsigned index = byte - 0x80u;
  return ((page.label_starts[index >> 3] >> (index & 7)) & 1) != 0;
}

std::optional<std::string_view> code_page_substitute(const CodePage& page, char32_t code_point) {
  if (code_point > 0xFFFF) return std::nullopt;
  std::uint16_t which = kSubstituteBlocks[page.substitute_blocks[code_point / kSubstituteBlockSize]]
                                         [code_point % kSubstituteBlockSize];
  if (which == 0) return std::nullopt;
  std::uint16_t start = kSubstituteEnds[which - 1];
  return std::string_view(reinterpret_cast<const char*>(kSubstituteBytes) + start,
                          std::size_t{kSubstituteEnds[which]} - start);
}

int code_page_no_break_space(const CodePage& page) { return page.no_break_space; }

char32_t compose(char32_t base, char32_t mark) {
  if (!may_compose(mark) || base > 0xFFFF) return kNoCharacter;
  std::uint32_t key = static_cast<std::uint32_t>(base) << 16 | static_cast<std::uint32_t>(mark);
  const std::uint32_t* last = kCompositionKeys + kCompositionCount;
  const std::uint32_t* found = std::lower_bound(kCompositionKeys, last, key);
  if (found == last || *found != key) return kNoCharacter;
  return kComposedCharacters[found - kCompositionKeys];
}

bool is_letter(char32_t code_point) {
  if (code_point > 0xFFFF) return false;
  const std::uint16_t* after = std::upper_bound(kLetterFirst, kLetterFirst + kLetterRangeCount, code_point);
  if (after == kLetterFirst) return false;
  return code_point <= kLetterLast[after - kLetterFirst - 1];
}

namespace {

// A character of the text, decoded.  The letters of the Latin alphabets and
// Cyrillic take two bytes; they are decoded here, everything else by the
// decoder.
Utf8Character next_character(const char* in, std::size_t size) {
  auto lead = static_cast<unsigned char>(in[0]);
  if (lead >= 0xC2 && lead <= 0xDF && size > 1 && (static_cast<unsigned char>(in[1]) & 0xC0) == 0x80) {
    return {Utf8Status::Valid, 2, (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(in[1]) & 0x3Fu)};
  }
  return decode_utf8(in, size);
}

// What a conversion has written so far, and the character it wrote last,
// which a mark that comes next may compose with.  A mark that composes
// rewrites what that character printed as instead of taking a place of its
// own, so the conversion never looks ahead and ASCII goes across in whole
// runs.
class PageWriter {
 public:
  PageWriter(const CodePage& page, std::span<char> out, std::span<ConversionMark> marks)
      : page_(&page), out_(out), marks_(marks) {}

  // Copies the run of ASCII that text begins with (its first byte is
  // ASCII); false, with nothing copied, when the output is full.
  bool copy_ascii_run(const char* text, std::size_t size, std::size_t at) {
    std::size_t& o = done_.produced;
    if (o == out_.size()) return stop(ConversionStop::OutputFull);
    std::size_t run = copy_ascii(text, std::min(size, out_.size() - o), out_.data() + o);
    o += run;
    done_.consumed = at + run;
    last_ = static_cast<unsigned char>(text[run - 1]);
    last_start_ = o - 1;
    last_from_ = done_.consumed - 1;
    last_marked_ = false;
    return true;
  }

  enum class Composed : std::uint8_t { No, Yes, Stopped };

  // Composes mark onto the character written last when the two compose:
  // what they make, its byte, its letters or "?", then stands in place of
  // what the character printed as.  No when they do not compose; Stopped
  // when there is no room for it, with the character taken back, so that
  // it and its marks go on together.
  Composed compose_onto_last(char32_t mark, std::size_t length) {
    if (last_ == kNoCharacter || !may_compose(mark)) return Composed::No;
    char32_t composed = compose(last_, mark);
    if (composed == kNoCharacter) return Composed::No;
    char byte = 0;
    std::string_view print = printed_as(composed, byte).value_or(std::string_view(&kReplacement, 1));
    bool marked = print.data() != &byte;
    if (print.size() > out_.size() - last_start_) return take_back_last(ConversionStop::OutputFull);
    if (marked && !last_marked_ && done_.marked == marks_.size()) return take_back_last(ConversionStop::MarksFull);
    std::memcpy(out_.data() + last_start_, print.data(), print.size());
    done_.produced = last_start_ + print.size();
    if (last_marked_) --done_.marked;
    if (marked) marks_[done_.marked++] = {last_start_, print.size(), composed, false};
    last_ = composed;
    last_marked_ = marked;
    done_.consumed += length;
    return Composed::Yes;
  }

  // Writes the byte of a character, or its letters or "?" and a mark for
  // one the page lacks or an invalid sequence (whose bytes begin at in);
  // false, with nothing written, when there is no room for it.
  bool put(const Utf8Character& c, const char* in) {
    bool valid = c.status == Utf8Status::Valid;
    // An invalid sequence is marked with all its bytes, first byte highest.
    char32_t bytes = 0;
    for (std::size_t k = 0; !valid && k < c.length; ++k) bytes = bytes << 8U | static_cast<unsigned char>(in[k]);
    char byte = 0;
    std::optional<std::string_view> found = valid ? printed_as(c.code_point, byte) : std::nullopt;
    std::string_view print = found.value_or(std::string_view(&kReplacement, 1));
    bool marked = print.data() != &byte;
    std::size_t& o = done_.produced;
    if (print.size() > out_.size() - o) return stop(ConversionStop::OutputFull);
    if (marked && done_.marked == marks_.size()) return stop(ConversionStop::MarksFull);
    if (marked) {
      marks_[done_.marked++] = {o, print.size(), valid ? c.code_point : bytes, !valid, valid ? std::uint8_t{0} : c.length};
    }
    std::memcpy(out_.data() + o, print.data(), print.size());
    // A mark that printed as nothing ends what the marks after it may
    // compose with.
    last_ = valid && !print.empty() ? c.code_point : kNoCharacter;
    last_start_ = o;
    last_from_ = done_.consumed;
    last_marked_ = marked;
    o += print.size();
    done_.consumed += c.length;
    return true;
  }

  // Records why the conversion ends before the text does; false, for the
  // callers above to pass on.
  bool stop(ConversionStop why) {
    done_.stop = why;
    return false;
  }
  // What has been consumed, produced and marked so far.
  const Conversion& done() const { return done_; }

 private:
  // Undoes the character written last, with the marks composed onto it,
  // and records why the conversion ends before it.
  Composed take_back_last(ConversionStop why) {
    done_.produced = last_start_;
    done_.consumed = last_from_;
    if (last_marked_) --done_.marked;
    stop(why);
    return Composed::Stopped;
  }

  // What a character prints as: its byte, which is put in byte, or its
  // letters; nothing where it has neither and prints as "?".
  std::optional<std::string_view> printed_as(char32_t code_point, char& byte) const {
    int in_page = code_page_byte(*page_, code_point);
    if (in_page < 0) return code_page_substitute(*page_, code_point);
    byte = static_cast<char>(in_page);
    return std::string_view(&byte, 1);
  }

  const CodePage* page_;
  std::span<char> out_;
  std::span<ConversionMark> marks_;
  Conversion done_{0, 0, 0, ConversionStop::Done};
  char32_t last_ = kNoCharacter;  // none after an invalid sequence
  std::size_t last_start_ = 0;    // where what it printed as begins
  std::size_t last_from_ = 0;     // where it begins in the text
  bool last_marked_ = false;      // it has the last mark
};

// The quick way of converting a text of ASCII and of two-byte characters
// that the page has, none of them a mark that might compose, as most lines
// of Latin and Cyrillic addresses are: runs of ASCII go across a word at a
// time, and byte_of gives each such character's byte in the page, or 0 or
// less for one that is not so.  Converts text into out, of room bytes, and
// returns the bytes written; kNotPlain where the text holds anything else
// or does not fit out.
template <typename ByteOf>
std::size_t convert_two_byte_letters(std::string_view text, char* out, std::size_t room, ByteOf byte_of) {
  const char* in = text.data();
  const std::size_t size = text.size();
  std::size_t i = 0;
  std::size_t o = 0;
  for (;;) {
    std::size_t run = copy_ascii(in + i, std::min(size - i, room - o), out + o);
    i += run;
    o += run;
    if (i == size) return o;
    auto lead = static_cast<unsigned char>(in[i]);
    if (o == room || lead < 0xC2 || lead > 0xDF || size - i < 2) return PlainLetters::kNotPlain;
    auto trail = static_cast<unsigned char>(in[i + 1]);
    if ((trail & 0xC0U) != 0x80) return PlainLetters::kNotPlain;
    int byte = byte_of(static_cast<char32_t>((lead & 0x1FU) << 6 | (trail & 0x3FU)));
    if (byte <= 0) return PlainLetters::kNotPlain;
    out[o++] = static_cast<char>(byte);
    i += 2;
  }
}

// The page's byte for a character of two bytes in UTF-8 that composes with
// nothing, or -1.
int plain_letter_byte(const CodePage& page, char32_t code_point) {
  return may_compose(code_point) ? -1 : code_page_byte(page, code_point);
}

// The common case, tried first; false when the text holds anything else,
// or does not fit out, for the general way to convert it from its start.
bool convert_plain(const CodePage& page, std::string_view text, std::span<char> out, Conversion& done) {
  std::size_t produced = convert_two_byte_letters(text, out.data(), out.size(), [&page](char32_t code_point) {
    return plain_letter_byte(page, code_point);
  });
  if (produced == PlainLetters::kNotPlain) return false;
  done = Conversion{text.size(), produced, 0, ConversionStop::Done};
  return true;
}

// convert_to_code_page for any text, a character at a time.  Kept out of
// line, so that the quick way pays nothing for it.
[[gnu::noinline]] Conversion convert_characters(const CodePage& page, std::string_view text, std::span<char> out,
                                                std::span<ConversionMark> marks) {
  PageWriter writer(page, out, marks);
  const char* in = text.data();
  const std::size_t size = text.size();
  while (writer.done().consumed < size) {
    std::size_t at = writer.done().consumed;
    auto lead = static_cast<unsigned char>(in[at]);
    if (lead < 0x80) {
      if (!writer.copy_ascii_run(in + at, size - at, at)) return writer.done();
      continue;
    }
    Utf8Character c = next_character(in + at, size - at);
    if (c.status == Utf8Status::Valid) {
      PageWriter::Composed composed = writer.compose_onto_last(c.code_point, c.length);
      if (composed == PageWriter::Composed::Stopped) return writer.done();
      if (composed == PageWriter::Composed::Yes) continue;
    }
    if (!writer.put(c, in + at)) return writer.done();
  }
  return writer.done();
}

}  // namespace

Conversion convert_to_code_page(const CodePage& page, std::string_view text, std::span<char> out,
                                std::span<ConversionMark> marks) {
  // A text of the common kind is done the quick way.
  Conversion plain{};
  if (convert_plain(page, text, out, plain)) return plain;
  return convert_characters(page, text, out, marks);
}

void PlainLetters::build(const CodePage& page) {
  for (char32_t code_point = 0x80; code_point < 0x800; ++code_point) {
    int byte = plain_letter_byte(page, code_point);
    bytes_[code_point - 0x80] = byte > 0 ? static_cast<std::uint8_t>(byte) : 0;
  }
}

std::size_t PlainLetters::convert(std::string_view text, char* out) const {
  return convert_two_byte_letters(text, out, text.size(),
                                  [this](char32_t code_point) { return int{bytes_[code_point - 0x80]}; });
}

bool printed_in_place(std::span<const ConversionMark> marks, std::size_t position) {
  for (const ConversionMark& mark : marks) {
    if (mark.position > position) break;
    if (position - mark.position < mark.printed) return true;
  }
  return false;
}

std::size_t CodePageToUtf8Sink::write(const char* data, std::size_t size) {
  std::size_t used = 0;
  std::size_t i = 0;
  // The input bytes whose characters the next sink has taken: those before
  // the buffer that is being filled.
  std::size_t taken = 0;
  while (i < size) {
    if (kBufferSize - used < kMaxUtf8Length) {
      if (next_->write(buffer_, used) != used) return taken;
      used = 0;
      taken = i;
    }
    std::size_t room = kBufferSize - used;
    std::size_t run = copy_ascii(data + i, std::min(size - i, room), buffer_ + used);
    used += run;
    i += run;
    if (i == size || kBufferSize - used < kMaxUtf8Length) continue;
    char32_t code_point = code_page_character(*page_, static_cast<unsigned char>(data[i++]));
    used += encode_utf8(code_point != kNoCharacter ? code_point : kReplacementCharacter, buffer_ + used);
  }
  return used == 0 || next_->write(buffer_, used) == used ? size : taken;
}
