#include "common/code_page.h"

#include <algorithm>
#include <cstring>

#include "common/code_page_tables.h"
#include "common/utf8.h"

namespace {

constexpr char kReplacement = '?';
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The length of the run of ASCII bytes that data begins with.  Label files
// are mostly ASCII, so it is found eight bytes at a time; which byte of a
// word is which does not matter for whether any has its top bit set.
std::size_t ascii_run(const char* data, std::size_t size) {
  constexpr std::uint64_t kTopBits = 0x8080808080808080u;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, data + i, 8);
    if ((word & kTopBits) != 0) break;
  }
  while (i < size && static_cast<unsigned char>(data[i]) < 0x80) ++i;
  return i;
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
  if (code_point > 0xFFFF) return -1;
  const std::uint16_t* first = page.sorted_characters;
  const std::uint16_t* last = first + page.defined_count;
  const std::uint16_t* found = std::lower_bound(first, last, code_point);
  if (found == last || *found != code_point) return -1;
  return page.sorted_bytes[found - first];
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
  if (base > 0xFFFF || mark > 0xFFFF) return kNoCharacter;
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
  std::size_t size = text.size();
  Conversion done{0, 0, 0, ConversionStop::Done};
  std::size_t& i = done.consumed;
  std::size_t& o = done.produced;
  while (i < size) {
    // A run of ASCII goes across in one copy, all but its last byte when a
    // byte follows that may be a mark for it to compose with.
    std::size_t run = ascii_run(in + i, size - i);
    if ((i + run < size || end == TextEnd::Later) && run > 0) --run;
    if (run > 0) {
      std::size_t room = out.size() - o;
      std::size_t taken = run < room ? run : room;
      std::memcpy(out.data() + o, in + i, taken);
      i += taken;
      o += taken;
      if (taken < run) {
        done.stop = ConversionStop::OutputFull;
        return done;
      }
      continue;
    }
    // One character with the marks it takes: j runs past the marks that
    // compose with it into a character the page has.
    Utf8Character next = decode_utf8(in + i, size - i);
    std::size_t j = i + next.length;
    char32_t code_point = next.code_point;
    bool invalid = next.status != Utf8Status::Valid;
    if (next.status == Utf8Status::Cut && end == TextEnd::Later) {
      done.stop = ConversionStop::Waiting;
      return done;
    }
    while (!invalid) {
      if (j == size) {
        if (end == TextEnd::Later) {
          done.stop = ConversionStop::Waiting;
          return done;
        }
        break;
      }
      Utf8Character mark = decode_utf8(in + j, size - j);
      if (mark.status == Utf8Status::Cut && end == TextEnd::Later) {
        done.stop = ConversionStop::Waiting;
        return done;
      }
      if (mark.status != Utf8Status::Valid) break;
      char32_t composed = compose(code_point, mark.code_point);
      if (composed == kNoCharacter || code_page_byte(page, composed) < 0) break;
      code_point = composed;
      j += mark.length;
    }
    int byte = invalid ? -1 : code_page_byte(page, code_point);
    if (o == out.size()) {
      done.stop = ConversionStop::OutputFull;
      return done;
    }
    if (byte < 0) {
      if (done.marked == marks.size()) {
        done.stop = ConversionStop::MarksFull;
        return done;
      }
      marks[done.marked++] = {o, invalid ? static_cast<unsigned char>(in[i]) : code_point, invalid};
      out[o++] = kReplacement;
    } else {
      out[o++] = static_cast<char>(byte);
    }
    i = j;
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
    std::size_t run = ascii_run(data + i, std::min(size - i, room));
    std::memcpy(buffer_ + used, data + i, run);
    used += run;
    i += run;
    if (i == size || kBufferSize - used < kMaxUtf8Length) continue;
    char32_t code_point = code_page_character(*page_, static_cast<unsigned char>(data[i++]));
    used += encode_utf8(code_point != kNoCharacter ? code_point : kReplacementCharacter, buffer_ + used);
  }
  return used == 0 || next_->write(buffer_, used);
}
