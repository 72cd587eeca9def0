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

Conversion convert_to_code_page(const CodePage& page, std::string_view text, TextEnd end, std::span<char> out,
                                std::span<ConversionMark> marks) {
  const char* in = text.data();
  const std::size_t size = text.size();
  Conversion done{0, 0, 0, ConversionStop::Done};
  std::size_t& i = done.consumed;
  std::size_t& o = done.produced;
  std::size_t& m = done.marked;
  // The character written last, which a mark that comes next may compose
  // with (none after an invalid sequence), where it began in the text, and
  // whether its byte is a "?" with a mark.  A mark that composes rewrites
  // that byte instead of taking one, so text of composed letters takes no
  // look ahead and ASCII goes across in whole runs.
  char32_t last = kNoCharacter;
  std::size_t last_start = 0;
  bool last_marked = false;
  while (i < size) {
    auto lead = static_cast<unsigned char>(in[i]);
    if (lead < 0x80) {
      if (o == out.size()) {
        done.stop = ConversionStop::OutputFull;
        return done;
      }
      std::size_t run = copy_ascii(in + i, std::min(size - i, out.size() - o), out.data() + o);
      i += run;
      o += run;
      last = static_cast<unsigned char>(in[i - 1]);
      last_start = i - 1;
      last_marked = false;
      continue;
    }
    // Letters of the Latin alphabets and Cyrillic take two bytes; they are
    // decoded here, and everything else by the decoder.
    char32_t code_point = 0;
    std::size_t length = 2;
    bool valid = true;
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < size && (static_cast<unsigned char>(in[i + 1]) & 0xC0) == 0x80) {
      code_point = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(in[i + 1]) & 0x3Fu);
    } else {
      Utf8Character next = decode_utf8(in + i, size - i);
      if (next.status == Utf8Status::Cut && end == TextEnd::Later) {
        done.stop = ConversionStop::Waiting;
        break;
      }
      code_point = next.code_point;
      length = next.length;
      valid = next.status == Utf8Status::Valid;
    }
    if (valid && last != kNoCharacter && may_compose(code_point)) {
      char32_t composed = compose(last, code_point);
      int byte = composed != kNoCharacter ? code_page_byte(page, composed) : -1;
      if (byte >= 0) {
        out[o - 1] = static_cast<char>(byte);
        if (last_marked) --m;
        last = composed;
        last_marked = false;
        i += length;
        continue;
      }
    }
    int byte = valid ? code_page_byte(page, code_point) : -1;
    if (o == out.size()) {
      done.stop = ConversionStop::OutputFull;
      return done;
    }
    if (byte < 0 && m == marks.size()) {
      done.stop = ConversionStop::MarksFull;
      return done;
    }
    if (byte < 0) {
      marks[m++] = {o, valid ? code_point : lead, !valid};
      out[o++] = kReplacement;
    } else {
      out[o++] = static_cast<char>(byte);
    }
    last = valid ? code_point : kNoCharacter;
    last_start = i;
    last_marked = byte < 0;
    i += length;
  }
  // A text that goes on later may bring a mark for the character written
  // last: it waits, with what follows it, for the next call.
  if (end == TextEnd::Later && last != kNoCharacter) {
    i = last_start;
    --o;
    if (last_marked) --m;
    done.stop = ConversionStop::Waiting;
  }
  return done;
}

bool CodePageToUtf8Sink::write(const char* data, std::size_t size) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < size) {
    if (kBufferSize - used < kMaxUtf8Length) {
      if (!next_->write(buffer_, used)) return false;
      used = 0;
    }
    std::size_t room = kBufferSize - used;
    std::size_t run = copy_ascii(data + i, std::min(size - i, room), buffer_ + used);
    used += run;
    i += run;
    if (i == size || kBufferSize - used < kMaxUtf8Length) continue;
    char32_t code_point = code_page_character(*page_, static_cast<unsigned char>(data[i++]));
    used += encode_utf8(code_point != kNoCharacter ? code_point : kReplacementCharacter, buffer_ + used);
  }
  return used == 0 || next_->write(buffer_, used);
}
